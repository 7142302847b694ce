"""The kernel's full calculation of the shipped example against a trivial
process start (/bin/true) and, when given, an empty statically linked C++
program (the kernel's own floor), all measured in the same run.

The machines these run on are shared and noisy, so absolute times say little;
the kernel's runs and the trivial starts are interleaved, the machine's load
is printed before and after, and the figure that counts is the ratio of the
two medians. Not a test: nothing here passes or fails.

  kernel_calc.py <kernodLIN.exe> <vortena-z> <example project> [runs] [empty static program]

vortena-z prepares the kernel's work folder for the full calculation from a
copy of the project once; then only the kernel runs, on that folder (a run
deletes its predecessor's results first, so every run does the same work).
"""
import os
import shutil
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache files beside the benches
from spawn_runs import load, peak_kb, run  # noqa: E402

TARGET = 3.0  # the full calculation may cost at most this many trivial starts


def main():
    kernel, batch_exe, example = (os.path.abspath(a) for a in sys.argv[1:4])
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 51
    floor = os.path.abspath(sys.argv[5]) if len(sys.argv) > 5 else None
    work = tempfile.mkdtemp(prefix="vz_kcalc_")
    try:
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
        project = os.path.join(work, "shaft.VORz")
        shutil.copyfile(example, project)
        prepared = run([batch_exe, f"--load-prepare-tkr-ttr={project}", "--exec-kernod-silence=1"], env, work)
        tmp = os.path.join(work, "VORz.tmp")
        if not os.path.isdir(tmp):
            sys.exit(f"kernel_calc: the workbench prepared no work folder (exit status {prepared['status']})")
        argv = [kernel, tmp, os.path.join(work, "$VORTENA.REZ")]
        before = load()
        true_runs, kernel_runs, floor_runs = [], [], []
        for _ in range(count):
            true_runs.append(run(["/bin/true"], env))
            if floor:
                floor_runs.append(run([floor], env))
            kernel_runs.append(run(argv, env))
        after = load()
        true_peak = max(peak_kb(["/bin/true"], env) for _ in range(3))
        peak = max(peak_kb(argv, env) for _ in range(3))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def median(runs, key):
        return statistics.median(r[key] for r in runs)

    t_wall, t_cpu = median(true_runs, "wall"), median(true_runs, "cpu")
    k_wall, k_cpu = median(kernel_runs, "wall"), median(kernel_runs, "cpu")
    codes = sorted({r["status"] for r in kernel_runs})
    print(f"machine load (1, 5, 15 min): {before} before, {after} after")
    print(f"trivial start (/bin/true):   wall {t_wall * 1000:.2f} ms, cpu {t_cpu * 1000:.2f} ms, "
          f"peak {true_peak / 1024:.1f} MB, {median(true_runs, 'minflt'):.0f} minor faults")
    print(f"kernel full calculation:     wall {k_wall * 1000:.2f} ms, cpu {k_cpu * 1000:.2f} ms, "
          f"peak {peak / 1024:.1f} MB, {median(kernel_runs, 'minflt'):.0f} minor faults, exit status {codes}")
    print(f"kernel / true: wall {k_wall * 1000:.2f} / {t_wall * 1000:.2f} ms = {k_wall / t_wall:.2f}x "
          f"(target <= {TARGET:.0f}x), cpu {k_cpu / t_cpu if t_cpu > 0 else float('nan'):.2f}x "
          f"({count} runs each, interleaved, medians)")
    if floor_runs:
        f_wall, f_cpu = median(floor_runs, "wall"), median(floor_runs, "cpu")
        print(f"empty static C++ program:    wall {f_wall * 1000:.2f} ms, cpu {f_cpu * 1000:.2f} ms, "
              f"{median(floor_runs, 'minflt'):.0f} minor faults; kernel / it: wall {k_wall / f_wall:.2f}x, "
              f"cpu {k_cpu / f_cpu if f_cpu > 0 else float('nan'):.2f}x; it / true: wall {f_wall / t_wall:.2f}x")


if __name__ == "__main__":
    main()
