"""Speed of the workbench's batch run and of a project save, as ratios to a
trivial process start (/bin/true) measured in the same run: these machines
are shared and noisy, so only figures taken side by side mean anything.

    python3 bench/workbench_speed.py [build dir] [runs]

Figures (medians of wall time):
  - "/bin/true": the unit every other figure is divided by;
  - "kernel alone": kernodLIN.exe in part-outline mode on a prepared work folder;
  - "batch run": vortena-z preparing the project and running the kernel;
  - "save": vortena-z converting an old project of 300 surfaces and 4 x 300
    table rows (300 drawing dimensions, 600 technological ones) into a new
    project file, less the same start with nothing to convert.
Targets: batch run <= kernel alone + 30 ms; save <= 50 ms.
Not a test: nothing here passes or fails.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def wall(argv, env, cwd=None):
    start = time.perf_counter()
    subprocess.run(argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def medians_ms(commands, env, runs, cwd):
    """Median wall time of each command; the commands take turns round by
    round, so a change of the machine's load falls on all of them alike."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, (argv, before) in commands.items():
            if before:
                before()
            times[name].append(wall(argv, env, cwd))
    return {name: statistics.median(t) * 1000.0 for name, t in times.items()}


def old_project(path, surfaces=300, dims=300, tech=600):
    lines = ["[SURFS]", "surfsROOT=1", "", "[surfsPARAM]"]
    for s in range(1, surfaces + 1):
        lines.append(f"{s}=ВАЛ, 0, 1, Ra3.2, {s}, 10, {s + 1}, 10")
    lines += ["", "[dimsPARAM]"]
    for d in range(1, dims + 1):
        lines.append(f"d{d}= 1, {d + 1}, LIN, x, {d}, 0.1, -0.1, , ")
    lines += ["", "[dimsPARAM.T]"]
    for t in range(1, tech + 1):
        lines.append(f"t{t}=005, 1, 1, , 1, {t % surfaces + 1}, x, {t}, 0.2, -0.2, 12, 0.5")
    lines += ["", "[OPTIONS]", "LGAUSS=7", "ISO_OCT=1", "", "[NOVARIL-TM]", "ETPNUM=4", ""]
    with open(path, "wb") as f:
        f.write("\n".join(lines).encode("cp1251"))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(root, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    bin_dir = os.path.join(build, "bin")
    workbench = os.path.join(bin_dir, "vortena-z")
    kernel = os.path.join(bin_dir, "kernodLIN.exe")
    for program in (workbench, kernel):
        if not os.path.exists(program):
            sys.exit(f"{program} is missing: build the programs first")
    work = tempfile.mkdtemp(prefix="vz_speed_")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"), TMPDIR=work)
    try:
        project = os.path.join(work, "shaft.VORz")
        shutil.copyfile(os.path.join(root, "EXT", "VORTENA.ETA"), project)
        batch = [workbench, f"--load-prepare-tkr-ttr={project}", "--exec-kernod-silence=2"]
        wall(batch, env, work)  # leaves the prepared work folder for the kernel alone
        alone = [kernel, os.path.join(work, "VORz.tmp"), os.path.join(work, "$VORTENA.REZ")]

        old = os.path.join(work, "big.VORk")
        old_project(old)
        new = os.path.join(work, "big.VORz")

        def fresh():
            if os.path.exists(new):
                os.remove(new)

        commands = {
            "true": (["/bin/true"], None),
            "kernel": (alone, None),
            "batch": (batch, None),
            "save": ([workbench, f"--covert-vork={old}"], fresh),
            "start": ([workbench, f"--covert-vork={os.path.join(work, 'missing.VORk')}"], None),
        }
        m = medians_ms(commands, env, runs, work)
        unit = m["true"]
        size = os.path.getsize(new) if os.path.exists(new) else 0
        print(f"/bin/true: {unit:.2f} ms ({runs} rounds)")
        print(f"kernel alone: {m['kernel']:.2f} ms = {m['kernel'] / unit:.2f} x /bin/true")
        print(f"batch run:    {m['batch']:.2f} ms = {m['batch'] / unit:.2f} x /bin/true; "
              f"batch - kernel = {m['batch'] - m['kernel']:.2f} ms (target <= 30 ms)")
        print(f"save of 300 surfaces + 4 x 300 rows ({size} bytes): {m['save']:.2f} ms = "
              f"{m['save'] / unit:.2f} x /bin/true; less a start without conversion ({m['start']:.2f} ms) = "
              f"{m['save'] - m['start']:.2f} ms (target <= 50 ms)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
