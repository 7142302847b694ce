#!/usr/bin/env python3
"""Times the DOT converter against Graphviz's own dot on dimension-link
graphs of 100 and 400 vertices rendered to PNG.

For the converter the time runs from its start until the PNG file is
complete under its final name (the converter draws it beside its place and
names it when whole, so the name appears with the end chunk); the window is
then closed with SIGTERM. For dot it is the whole run. Prints the median of
each and the ratio. Not a test: the target is a ratio within 1.1.

usage: graphviz_render.py <bin folder> [runs]
"""
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time

PNG_END = b"IEND\xaeB`\x82"


def dimension_graph(vertices, seed=13):
    """A drawing-like graph: surfaces as vertices, a dimension tree in blue
    and a few closing links, written the way the kernel writes its graphs."""
    rnd = random.Random(seed)
    lines = ["digraph VORTENA {", " graph [fontsize=14]", " edge  [fontsize=12]", " node  [fontsize=14]"]
    for v in range(2, vertices + 1):
        u = rnd.randint(max(1, v - 6), v - 1)
        lines.append(f'   {u} -> {v} [label=" {u}-{v}", penwidth=2.0, color="blue", arrowhead=empty,fontcolor=blue];')
    for _ in range(vertices // 10):
        u, v = sorted(rnd.sample(range(1, vertices + 1), 2))
        lines.append(f'   {u} -> {v} [label=" wZ{u}-{v}", color="red", style=dashed];')
    lines += [f' label="Граф размерных связей: {vertices} поверхностей";', " labelloc=t;", " }"]
    return "\n".join(lines) + "\n"


def png_complete(path):
    try:
        with open(path, "rb") as f:
            f.seek(0, os.SEEK_END)
            if f.tell() < len(PNG_END):
                return False
            f.seek(-len(PNG_END), os.SEEK_END)
            return f.read() == PNG_END
    except OSError:
        return False


def time_converter(exe, dot_file, out):
    if os.path.exists(out):
        os.remove(out)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    start = time.perf_counter()
    p = subprocess.Popen([exe, "-Tpng", dot_file, "-o" + out], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not png_complete(out):
        if p.poll() is not None:
            raise SystemExit(f"converter ended with {p.returncode} before writing {out}")
        time.sleep(0.0005)
    elapsed = time.perf_counter() - start
    p.send_signal(signal.SIGTERM)
    status = p.wait(timeout=30)
    if status != 0:
        raise SystemExit(f"converter closed with status {status}")
    return elapsed


def time_dot(dot_file, out):
    """The whole run of dot and, measured like the converter, the time until
    its PNG file is complete."""
    if os.path.exists(out):
        os.remove(out)
    start = time.perf_counter()
    p = subprocess.Popen(["dot", "-Tpng", dot_file, "-o" + out],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    complete = None
    while p.poll() is None:
        if complete is None and png_complete(out):
            complete = time.perf_counter() - start
        time.sleep(0.0005)
    whole = time.perf_counter() - start
    if p.returncode != 0:
        raise SystemExit(f"dot ended with {p.returncode}")
    return whole, complete if complete is not None else whole


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    exe = os.path.join(sys.argv[1], "vortena_graphvizLIN.exe")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    with tempfile.TemporaryDirectory(prefix="vz_gvbench_") as tmp:
        for vertices in (100, 400):
            dot_file = os.path.join(tmp, f"links{vertices}.dot")
            with open(dot_file, "w", encoding="utf-8") as f:
                f.write(dimension_graph(vertices))
            conv, dot, dot_file_done = [], [], []
            for _ in range(runs):  # interleaved, so both see the same machine load
                conv.append(time_converter(exe, dot_file, os.path.join(tmp, "conv.png")))
                whole, done = time_dot(dot_file, os.path.join(tmp, "dot.png"))
                dot.append(whole)
                dot_file_done.append(done)
            c, d, df = statistics.median(conv), statistics.median(dot), statistics.median(dot_file_done)
            print(f"{vertices:4d} vertices: vortena_graphvizLIN {c * 1000:8.1f} ms   dot {d * 1000:8.1f} ms"
                  f" (file complete {df * 1000:8.1f} ms)   ratio {c / d:5.3f} (target <= 1.1),"
                  f" to dot's file {c / df:5.3f}")


if __name__ == "__main__":
    main()
