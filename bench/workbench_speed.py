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
  - "Qt floor": a trivial Qt Widgets program that only constructs its
    application object (offscreen platform), against the batch full
    calculation of the example (--exec-kernod-silence=1);
  - "window" (under an Xvfb server this script starts): the trivial program
    showing a plain window until its first paint, and showing a window of the
    workbench's shape (its size, six tables of an example's size in tabs,
    six menus, two toolbars: the six-table floor), against vortena-z opening
    the example until its main window is painted with the tables filled;
    the phases come from the stamps the workbench writes with
    VORTENA_STARTUP_TIMES set (value "exit": it ends after that paint; the
    last phase is the time until the process has ended), and the splash
    window's wait is shown apart. The time the X server itself takes to
    start is printed too: a start under xvfb-run waits for it first.
Targets: batch run <= kernel alone + 30 ms; save <= 50 ms; full calculation
<= 1.7 x Qt floor; window <= 1.0 s, and without the splash wait <= 3 x the
plain window and <= 1.4 x the six-table floor.
Not a test: nothing here passes or fails.
"""
import os
import re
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


def medians_ms(commands, env, runs, cwd, envs=None):
    """Median wall time of each command; the commands take turns round by
    round, so a change of the machine's load falls on all of them alike.
    `envs` may give a command an environment of its own."""
    times = {name: [] for name in commands}
    envs = envs or {}
    for _ in range(runs):
        for name, (argv, before) in commands.items():
            if before:
                before()
            times[name].append(wall(argv, envs.get(name, env), cwd))
    return {name: statistics.median(t) * 1000.0 for name, t in times.items()}


def load_text():
    one, five, fifteen = os.getloadavg()
    return f"load {one:.2f} {five:.2f} {fifteen:.2f} on {os.cpu_count()} cores"


def monotonic_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0


STAMP = "{TIME} "
PAINTED = "main window painted"


def stamped_run(argv, env, cwd):
    """Runs a program that writes "{TIME} <monotonic ms> <phase>" lines on
    standard error; returns [(phase, ms since our launch)] up to the paint,
    and then ("process ended", ms) once it has ended by itself."""
    launch = monotonic_ms()
    proc = subprocess.Popen(argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    phases = []
    for line in proc.stderr:
        if line.startswith(STAMP):
            ms, _, phase = line[len(STAMP):].strip().partition(" ")
            phases.append((phase, float(ms) - launch))
            if phase == PAINTED:
                break
    try:
        proc.stderr.close()
        proc.wait(timeout=60)
        phases.append(("process ended", monotonic_ms() - launch))
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    return phases


def painted_ms(run):
    return dict(run).get(PAINTED)


def start_xvfb():
    """An Xvfb of our own on a free display; (process, display name, ms it
    took to accept clients)."""
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is missing: run scripts/setup.sh (package xvfb)")
    read, write = os.pipe()
    start = monotonic_ms()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        proc.kill()
        sys.exit("Xvfb did not start")
    return proc, ":" + number.decode().strip(), monotonic_ms() - start


def instructions_to_paint(argv, env, cwd):
    """Instructions a program executes until it ends after its first paint
    (the end itself left out), None without valgrind."""
    if not shutil.which("valgrind"):
        return None
    out = os.path.join(cwd, "callgrind.paint")
    for old in os.listdir(cwd):
        if old.startswith("callgrind.paint"):
            os.remove(os.path.join(cwd, old))
    subprocess.run(["valgrind", "--tool=callgrind", "--dump-before=QCoreApplication::exit*",
                    f"--callgrind-out-file={out}.%p"] + argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    # The first dump of the program's own process holds everything up to the
    # paint; children (the library's session-bus probe) leave files of their own.
    firsts = [f for f in os.listdir(cwd) if re.fullmatch(r"callgrind\.paint\.\d+\.1", f)]
    counts = []
    for name in firsts:
        with open(os.path.join(cwd, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("summary:"):
                    counts.append(int(line.split()[1]))
                    break
    return max(counts) if counts else None


def window_figures(floor, workbench, project, env, runs, cwd):
    """Paired rounds of the plain window and the workbench's main window."""
    xvfb, display, xvfb_ms = start_xvfb()
    print(f"Xvfb accepted clients after {xvfb_ms:.1f} ms (not part of any figure below)")
    try:
        runtime = os.path.join(cwd, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        wenv = dict(env, DISPLAY=display, XDG_RUNTIME_DIR=runtime, VORTENA_STARTUP_TIMES="exit")
        wenv.pop("QT_QPA_PLATFORM", None)
        wenv.pop("WAYLAND_DISPLAY", None)
        plain = [floor, "window"]
        tables = [floor, "tables"]
        main = [workbench, project]
        stamped_run(plain, wenv, cwd)  # first start: font caches, the settings file's first-start note
        stamped_run(tables, wenv, cwd)
        stamped_run(main, wenv, cwd)
        plain_runs, table_runs, main_runs = [], [], []
        for _ in range(runs):
            for argv, into in ((plain, plain_runs), (tables, table_runs), (main, main_runs)):
                r = stamped_run(argv, wenv, cwd)
                if painted_ms(r) is not None:
                    into.append(r)
        counts = (instructions_to_paint(tables, wenv, cwd), instructions_to_paint(main, wenv, cwd))
        return plain_runs, table_runs, main_runs, counts
    finally:
        xvfb.terminate()
        xvfb.wait()


def print_phases(title, runs):
    names = [phase for phase, _ in runs[0]]
    print(f"{title} (median ms since launch, step in brackets; {len(runs)} runs):")
    before = 0.0
    for name in names:
        at = statistics.median(dict(run)[name] for run in runs if name in dict(run))
        print(f"  {at:8.1f}  (+{at - before:6.1f})  {name}")
        before = at


def report_window(plain_runs, table_runs, main_runs):
    if not plain_runs or not table_runs or not main_runs:
        print("window: no paint stamps (is the workbench built with its start-up stamps?)")
        return
    floor = statistics.median(painted_ms(run) for run in plain_runs)
    tables = statistics.median(painted_ms(run) for run in table_runs)
    print_phases("plain Qt window phases", plain_runs)
    print_phases("six-table Qt window phases", table_runs)
    print_phases("window phases of vortena-z", main_runs)
    totals = [painted_ms(run) for run in main_runs]

    def splash_wait(run):
        d = dict(run)
        if "splash wait over" in d and "first windows created" in d:
            return d["splash wait over"] - d["first windows created"]
        return 0.0

    total = statistics.median(totals)
    wait = statistics.median(splash_wait(run) for run in main_runs)
    bare = statistics.median(t - splash_wait(run) for t, run in zip(totals, main_runs))
    print(f"plain Qt window painted: {floor:.1f} ms")
    print(f"vortena-z main window painted: {total:.1f} ms (target <= 1000 ms), of which splash wait {wait:.1f} ms")
    print(f"six-table Qt window painted: {tables:.1f} ms")
    print(f"without the splash wait: {bare:.1f} ms = {bare / floor:.2f} x plain window (target <= 3) "
          f"= {bare / tables:.2f} x six-table window (target <= 1.4)")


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
    floor = os.path.join(bin_dir, "vz_bench_qt_floor")
    if not os.path.exists(floor):
        subprocess.run(["cmake", "--build", build, "--target", "vz_bench_qt_floor"],
                       stdout=subprocess.DEVNULL, check=False)
    for program in (workbench, kernel, floor):
        if not os.path.exists(program):
            sys.exit(f"{program} is missing: build the programs first")
    work = tempfile.mkdtemp(prefix="vz_speed_")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"), TMPDIR=work)
    # Not a first start: the window's first start asks a question, which an
    # unattended measurement could not answer.
    os.makedirs(os.path.join(work, "config", "vortena-z"), exist_ok=True)
    with open(os.path.join(work, "config", "vortena-z", "VORTENA-Z-util.cfg"), "w", encoding="utf-8") as cfg:
        cfg.write("[TEST]\nVARNAME=START-СТАРТ\n\n[COMMONDATA]\nCODEPAGE=UTF8\n")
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

        full = [workbench, f"--load-prepare-tkr-ttr={project}", "--exec-kernod-silence=1"]
        commands = {
            "true": (["/bin/true"], None),
            "kernel": (alone, None),
            "batch": (batch, None),
            "save": ([workbench, f"--covert-vork={old}"], fresh),
            "start": ([workbench, f"--covert-vork={os.path.join(work, 'missing.VORk')}"], None),
            "qt": ([floor], None),
            "full": (full, None),
        }
        print(f"before: {load_text()}")
        m = medians_ms(commands, env, runs, work, {"qt": dict(env, QT_QPA_PLATFORM="offscreen")})
        unit = m["true"]
        size = os.path.getsize(new) if os.path.exists(new) else 0
        print(f"/bin/true: {unit:.2f} ms ({runs} rounds)")
        print(f"kernel alone: {m['kernel']:.2f} ms = {m['kernel'] / unit:.2f} x /bin/true")
        print(f"batch run:    {m['batch']:.2f} ms = {m['batch'] / unit:.2f} x /bin/true = "
              f"{m['batch'] / m['kernel']:.2f} x kernel alone; "
              f"batch - kernel = {m['batch'] - m['kernel']:.2f} ms (target <= 30 ms) = "
              f"{(m['batch'] - m['kernel']) / m['kernel']:.2f} x kernel alone")
        print(f"save of 300 surfaces + 4 x 300 rows ({size} bytes): {m['save']:.2f} ms = "
              f"{m['save'] / unit:.2f} x /bin/true; less a start without conversion ({m['start']:.2f} ms) = "
              f"{m['save'] - m['start']:.2f} ms (target <= 50 ms)")
        print(f"Qt floor (application object, offscreen): {m['qt']:.2f} ms; full calculation "
              f"(--exec-kernod-silence=1): {m['full']:.2f} ms = {m['full'] / m['qt']:.2f} x Qt floor (target <= 1.7)")
        print(f"after the batch rounds: {load_text()}")
        plain_runs, table_runs, main_runs, counts = window_figures(floor, workbench, project, env, runs, work)
        report_window(plain_runs, table_runs, main_runs)
        if None not in counts:
            print(f"instructions to the first paint: six-table Qt window {counts[0] / 1e6:.1f} M, "
                  f"vortena-z {counts[1] / 1e6:.1f} M = {counts[1] / counts[0]:.2f} x six-table window")
        else:
            print("instructions to the first paint: not counted (valgrind is missing)")
        print(f"after the window rounds: {load_text()}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
