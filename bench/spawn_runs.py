"""One run of a program as the speed benches time it: wall and CPU time,
minor faults and exit status; its peak memory; the machine's load."""
import os
import tempfile
import time


def run(argv, env, cwd=None):
    # posix_spawn: no copy of the calling script's pages is made for the
    # child, so its faults and CPU time are the program's own (its peak
    # memory is not: see peak_kb).
    null = os.open(os.devnull, os.O_RDWR)
    actions = [(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
    here = os.getcwd()
    if cwd:
        os.chdir(cwd)
    start = time.perf_counter()
    try:
        pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
    finally:
        os.chdir(here)
    wall = time.perf_counter() - start
    os.close(null)
    return {"wall": wall, "cpu": usage.ru_utime + usage.ru_stime, "minflt": usage.ru_minflt,
            "status": os.waitstatus_to_exitcode(status)}


def peak_kb(argv, env, cwd=None):
    """Peak resident memory in KB through GNU time, whose own small process
    is the one that forks: a child spawned straight from the script would
    carry the script's pages in its peak."""
    with tempfile.NamedTemporaryFile("r") as out:
        run(["/usr/bin/time", "-f", "%M", "-o", out.name] + argv, env, cwd)
        return int(out.read().split()[-1])


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])
