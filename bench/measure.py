"""Median wall time and peak resident memory of repeated program runs."""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv, env):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    return time.perf_counter() - start, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def report(name, runs):
    times = [t for t, _, _ in runs]
    peak = max(m for _, m, _ in runs)
    codes = sorted({c for _, _, c in runs})
    print(f"{name}: median {statistics.median(times) * 1000:.1f} ms, "
          f"peak {peak / 1024:.1f} MB, exit status {codes}, {len(runs)} runs")


def main():
    bin_dir, example, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    work = tempfile.mkdtemp(prefix="vz_bench_")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
    project = os.path.join(work, "shaft.VORz")
    shutil.copyfile(example, project)
    batch = [os.path.join(bin_dir, "vortena-z"), f"--load-prepare-tkr-ttr={project}",
             "--exec-kernod-silence=2"]
    first = run(batch, env)
    tmp = os.path.join(work, "VORz.tmp")
    kernel = [os.path.join(bin_dir, "kernodLIN.exe"), tmp.rstrip("/"), os.path.join(work, "$VORTENA.REZ")]
    report("kernel alone (mode 1)", [run(kernel, env) for _ in range(count)])
    report("workbench batch (prepare + mode 1)", [first] + [run(batch, env) for _ in range(count - 1)])
    shutil.rmtree(work, ignore_errors=True)


main()
