#!/usr/bin/env python3
"""The checker of the property test must see a wrong result: a part whose
drawing the kernel holds passes as it is, and fails as soon as one value of
its result table is changed by a few hundredths (a nominal, a deviation, a
printed Zmin or wZ), the way a wrong chain, a wrong sum or a wrong rounding
would show.

  checker_selftest.py KERNEL
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_part  # noqa: E402
import gen_part  # noqa: E402

# Parts of the generator whose drawing is held without any message about it
# (checked below): seed 12 along the axis and across it.
SEED = 12

# (row of the table, field start, field width, change): the nominal of a
# blank dimension, of a machined one and of a diameter, an upper and a lower
# deviation, a printed Zmin and a printed wZ.
MUTATIONS = [
    ("L0.4", 27, 9, 0.05),
    ("L0.21", 27, 9, -0.04),
    ("D1.10", 27, 9, 0.06),
    ("L0.31", 36, 9, 0.03),
    ("L0.21", 45, 9, -0.03),
    ("L0.21", 72, 9, 0.03),
    ("L0.42", 81, 9, 0.03),
]


def mutate(line, start, width, change):
    text = line[start:start + width].strip()
    value = float(text or 0) + change
    digits = len(text.split(".")[1]) if "." in text else 3
    new = f"{value:+.{digits}f}" if text.startswith(("+", "-")) else f"{value:.{digits}f}"
    return line[:start] + f"{new:>{width}}" + line[start + width:]


def main():
    kernel = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="vz_property_selftest.")
    failures = 0
    try:
        folder = os.path.join(work, "part")
        gen_part.write_work(gen_part.generate(SEED), folder)
        status = subprocess.run([kernel, folder, "REZ.TXT"], cwd=folder, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60).returncode
        with open(os.path.join(folder, "status"), "w") as f:
            f.write(f"{status}\n")
        found, kind = check_part.check(folder)
        if found or kind != "held":
            print(f"FAIL: seed {SEED} as calculated: {kind}", *found, sep="\n  ")
            return 1
        rtr = os.path.join(folder, "VORTENA.RTR")
        original = open(rtr, encoding="cp866").read().split("\n")
        for name, start, width, change in MUTATIONS:
            lines = list(original)
            hits = [k for k, l in enumerate(lines) if l[21:27].strip() == name]
            if len(hits) != 1:
                print(f"FAIL: no single row {name} in the result table of seed {SEED}")
                failures += 1
                continue
            lines[hits[0]] = mutate(lines[hits[0]], start, width, change)
            with open(rtr, "w", encoding="cp866") as f:
                f.write("\n".join(lines))
            found, _ = check_part.check(folder)
            if not found:
                print(f"FAIL: {name} changed by {change:+} at column {start + 1} passes the checker")
                failures += 1
        with open(rtr, "w", encoding="cp866") as f:
            f.write("\n".join(original))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    total = len(MUTATIONS) + 1
    print(f"checker: {total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
