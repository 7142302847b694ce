"""Growth of the kernel's full calculation with the size of the part: generated
turned parts of 25, 50, 100, 200 and 400 technological dimensions (400 is the
capacity of a direction's scheme; the parts keep within 300 surfaces, 100
faces and 401 vertices), each through the real kernel several times.

Prints for each size the median wall time, the peak memory and the number of
instructions of one run when valgrind is there (a figure that the machine's
load does not move), and for each step from one size to the next the fitted
growth exponent log(t2 / t1) / log(n2 / n1) of the time and of the
instructions, the latter also for each stage of the calculation that grows.
The algorithms fix what may be expected: the Gaussian elimination of the
chain equations is cubic in the number of technological dimensions, the
assignment of the free tolerances (one dimension per round, each round over
every equation) cubic at most as well; nothing else should grow faster.
Not a test: nothing here passes or fails.

  growth.py <kernodLIN.exe> [runs] [sizes...]

The parts come from the property test's generator (seeded, so every part can
be replayed): a shaft of n/4 faces and two diameters, six operations, the
faces machined up to three times, the rest of the size made up of the
blank's dimensions.
"""
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "tests", "property"))
sys.dont_write_bytecode = True  # no cache files beside the generator's sources

import check_part  # noqa: E402
import gen_part  # noqa: E402
import iso_tolerances  # noqa: E402
from spawn_runs import load, peak_kb, run  # noqa: E402

SIZES = [25, 50, 100, 200, 400]
SEED = 4000
# The stages of the calculation named by their routines, as callgrind names
# them; a stage's instructions include those of the routines it calls.
STAGES = [
    ("reading the technology", "vz::kernel::input::ACADTTR()"),
    ("dimension scheme", "vz::kernel::tolerance::PRCHEM()"),
    ("chain equations", "vz::kernel::tolerance::make_TMR_and_write_TMP()"),
    ("tolerances and allowances", "vz::kernel::tolerance::PRDOP()"),
    ("  assignment of free tolerances", "vz::kernel::tolerance::TMNNN()"),
    ("nominals", "vz::kernel::tolerance::NORMEND()"),
    ("  Gaussian elimination", "vz::kernel::tolerance::Simq("),
    ("result printout", "vz::kernel::tolerance::PRINTREZ()"),
]


def it_beyond_table(grade, size, beyond_table="last"):
    # A long shaft has dimensions above the 500 mm of the generator's table:
    # they take its last interval, which keeps every generated part valid.
    return iso_tolerances.it_tolerance(grade, size, beyond_table="last")


gen_part.it_tolerance = it_beyond_table
check_part.it_tolerance = it_beyond_table


def make_part(n, folder):
    """Writes the work files of a part of n technological dimensions."""
    shape = {"faces": max(4, n // 4), "diams": 2, "ops": 6, "dims": n}
    part = gen_part.generate(SEED + n, shape)
    gen_part.write_work(part, folder)
    rows = part["rows"]
    return len(rows), len(part["surfaces"]), max(sum(r["dir"] == d for r in rows) for d in (0, 1))


def wall(argv, cwd):
    r = run(argv, os.environ, cwd)
    return r["wall"], r["status"]


def peak_mb(argv, cwd):
    return peak_kb(argv, os.environ, cwd) / 1024.0


def instructions(argv, cwd):
    """Instructions of one run in all and per stage, None without valgrind."""
    if not shutil.which("valgrind") or not shutil.which("callgrind_annotate"):
        return None
    out = os.path.join(cwd, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + argv, cwd=cwd,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                          capture_output=True, text=True, check=False).stdout
    counts = {"total": 0}
    for line in text.splitlines():
        m = re.match(r"\s*([\d,]+) \([ \d.]+%\)\s+(.*)", line)
        if not m:
            continue
        value, name = int(m.group(1).replace(",", "")), m.group(2)
        if name.startswith("PROGRAM TOTALS"):
            counts["total"] = value
        for label, routine in STAGES:
            if routine in name:
                counts[label] = max(counts.get(label, 0), value)
    return counts


def exponent(a, b, na, nb):
    if a <= 0 or b <= 0:
        return float("nan")
    return math.log(b / a) / math.log(nb / na)


def main():
    kernel = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    sizes = [int(a) for a in sys.argv[3:]] or SIZES
    work = tempfile.mkdtemp(prefix="vz_growth_")
    rows = []
    try:
        print(f"machine load (1, 5, 15 min): {load()}")
        for n in sizes:
            folder = os.path.join(work, f"n{n}")
            dims, surfaces, longest = make_part(n, folder)
            argv = [kernel, folder, "REZ.TXT"]
            times, codes = [], set()
            for _ in range(runs):
                t, code = wall(argv, folder)
                times.append(t)
                codes.add(code)
            rows.append({"n": n, "dims": dims, "surfaces": surfaces, "longest": longest,
                         "ms": statistics.median(times) * 1000.0, "mb": peak_mb(argv, folder),
                         "codes": sorted(codes), "ir": instructions(argv, folder)})
        print(f"machine load (1, 5, 15 min): {load()}")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"full calculation of generated parts, median of {runs} kernel runs each:")
    print("  dims  surfaces  direction  exit   median ms   peak MB   instructions")
    for r in rows:
        ir = f"{r['ir']['total'] / 1e6:10.1f} M" if r["ir"] else "           -"
        print(f"  {r['dims']:4d}  {r['surfaces']:8d}  {r['longest']:9d}  {str(r['codes']):5s}  {r['ms']:10.1f}"
              f"  {r['mb']:8.1f}  {ir}")
    print("growth exponents per step, log(t2 / t1) / log(n2 / n1):")
    for a, b in zip(rows, rows[1:]):
        line = (f"  {a['dims']:3d} -> {b['dims']:3d}: time {a['ms']:.1f} -> {b['ms']:.1f} ms, "
                f"exponent {exponent(a['ms'], b['ms'], a['dims'], b['dims']):.2f}")
        if a["ir"] and b["ir"]:
            line += (f"; instructions {a['ir']['total'] / 1e6:.1f} -> {b['ir']['total'] / 1e6:.1f} M, "
                     f"exponent {exponent(a['ir']['total'], b['ir']['total'], a['dims'], b['dims']):.2f}")
        print(line)
    if rows and all(r["ir"] for r in rows):
        print("instruction growth exponents per stage and step (M instructions at each size):")
        for label, _ in STAGES:
            values = [r["ir"].get(label, 0) for r in rows]
            steps = " ".join(f"{exponent(a, b, ra['dims'], rb['dims']):5.2f}"
                             for a, b, ra, rb in zip(values, values[1:], rows, rows[1:]))
            sizes_text = " ".join(f"{v / 1e6:8.2f}" for v in values)
            print(f"  {label:32s} {steps}   ({sizes_text})")


if __name__ == "__main__":
    main()
