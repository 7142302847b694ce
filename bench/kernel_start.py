"""Start-up cost of the kernel: its part-outline run of the shipped example
against a trivial process start (/bin/true), both measured in the same run.

The machines these run on are shared and noisy, so absolute times say little;
the kernel's runs and the trivial starts are interleaved and every figure is
reported as a ratio to the trivial start as well. Not a test.

  kernel_start.py <kernodLIN.exe> <vortena-z> <example project> [runs]

vortena-z prepares the kernel's work folder from a copy of the project once;
then only the kernel runs, on that folder.
"""
import os
import shutil
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache files beside the benches
from spawn_runs import peak_kb, run  # noqa: E402


def median(runs, key):
    return statistics.median(r[key] for r in runs)


def main():
    kernel, batch_exe, example = sys.argv[1], sys.argv[2], sys.argv[3]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 31
    work = tempfile.mkdtemp(prefix="vz_kstart_")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
    project = os.path.join(work, "shaft.VORz")
    shutil.copyfile(example, project)
    prepared = run([batch_exe, f"--load-prepare-tkr-ttr={project}", "--exec-kernod-silence=2"], env)
    tmp = os.path.join(work, "VORz.tmp")
    if not os.path.isdir(tmp):
        sys.exit(f"kernel_start: the workbench prepared no work folder (exit status {prepared['status']})")
    argv = [kernel, tmp, os.path.join(work, "$VORTENA.REZ")]
    true_runs, kernel_runs = [], []
    for _ in range(count):
        true_runs.append(run(["/bin/true"], env))
        kernel_runs.append(run(argv, env))
    true_peak = max(peak_kb(["/bin/true"], env) for _ in range(3))
    peak = max(peak_kb(argv, env) for _ in range(3))
    shutil.rmtree(work, ignore_errors=True)

    t_wall, t_cpu = median(true_runs, "wall"), median(true_runs, "cpu")
    k_wall, k_cpu = median(kernel_runs, "wall"), median(kernel_runs, "cpu")
    faults = median(kernel_runs, "minflt")
    codes = sorted({r["status"] for r in kernel_runs})
    print(f"trivial start (/bin/true): wall {t_wall * 1000:.2f} ms, cpu {t_cpu * 1000:.2f} ms, "
          f"peak {true_peak / 1024:.1f} MB, {median(true_runs, 'minflt'):.0f} minor faults")
    print(f"kernel part outline:       wall {k_wall * 1000:.2f} ms, cpu {k_cpu * 1000:.2f} ms, "
          f"peak {peak / 1024:.1f} MB, {faults:.0f} minor faults, exit status {codes}")
    print(f"ratio to a trivial start:  wall {k_wall / t_wall:.2f}x, "
          f"cpu {k_cpu / t_cpu if t_cpu > 0 else float('nan'):.2f}x ({count} runs each, interleaved)")


main()
