#!/usr/bin/env python3
"""Runs the property test: generated parts through the real kernel, each
result checked by the chart method (check_part.py), and each part once more
with the rows of one operation reordered where no two of them touch a
surface that the other machines; that run must give the same values.

  run_property.py KERNEL COUNT [FIRST_SEED] [--jobs J] [--keep DIR]
  run_property.py KERNEL --seeds S1,S2,...
  run_property.py KERNEL --fixed FOLDER

COUNT parts with the seeds FIRST_SEED, FIRST_SEED+1, ... (default 1). A
failing part prints its seed and its findings; "property.sh 1 SEED" replays
it. --fixed runs the parts stored in FOLDER (seedN.json, as the generator
made them when they showed a fault, so that they stay the same parts when
the generator changes); a part stored as knownN.json is a known fault of
the kernel and must still fail (one that passes is reported, so that its
mark is taken off). --keep keeps the work folders of failing parts under
DIR.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_part  # noqa: E402
import gen_part  # noqa: E402

COMPARED = ("nom", "bo", "ho", "zmin", "wz")
# Two results that differ by no more than this in the last printed digit are
# the same value: the chain equations are solved in single precision, and
# another order of the rows is another order of the elimination.
NOISE_UNITS = 1.01


def same(a, b):
    if a == b:
        return True
    try:
        x, y = float(a or 0), float(b or 0)
    except ValueError:
        return False
    digits = max(len(t.split(".")[1]) if "." in t else 0 for t in (a or "0", b or "0"))
    return abs(x - y) <= NOISE_UNITS * 10 ** -digits


def run_kernel(kernel, folder):
    try:
        p = subprocess.run([kernel, folder, "REZ.TXT"], cwd=folder, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        status = p.returncode
    except subprocess.TimeoutExpired:
        status = "timeout"
    with open(os.path.join(folder, "status"), "w") as f:
        f.write(f"{status if status != 'timeout' else 124}\n")
    return status


def row_key(x):
    ends = tuple(sorted((x["th"], x["tk"]))) if x["op"] == "0" else (x["th"], x["tk"])
    return (x["dir"], x["op"], ends)


def compare_orders(base, other, fields=COMPARED):
    """Differences of the values of two result tables, row by row."""
    a = {row_key(x): x for x in check_part.read_rtr(base)}
    b = {row_key(x): x for x in check_part.read_rtr(other)}
    out = []
    if set(a) != set(b):
        out.append(f"reordered rows give other result rows: {sorted(set(a) ^ set(b))[:4]}")
    for k in sorted(set(a) & set(b)):
        pa, pb = a[k]["printed"], b[k]["printed"]
        diff = [f"{f} {pa[f] or '-'} -> {pb[f] or '-'}" for f in fields if not same(pa[f], pb[f])]
        if diff:
            out.append(f"reordering operation rows changed {a[k]['name']} ({k[1]} {k[2][0]}-{k[2][1]}): "
                       + ", ".join(diff))
    return out


def narrowed_in(rtr, op):
    """Whether the calculation narrowed a row of the operation."""
    return any(x["op"].split(".")[0] == str(op) for x in check_part.narrowed(check_part.read_rtr(rtr)))


def one_part(kernel, seed, workroot, stored=None):
    """Generates (or takes the stored part), calculates and checks one part;
    returns (seed, findings, kind, work folder)."""
    folder = os.path.join(workroot, f"part{seed}")
    part = stored or gen_part.generate(seed)
    gen_part.write_work(part, folder)
    status = run_kernel(kernel, folder)
    if status == "timeout":
        return seed, ["the kernel did not end within 60 s"], "timeout", folder
    try:
        findings, kind = check_part.check(folder)
    except Exception as e:  # a checker crash is a finding of its own
        return seed, [f"checker: {type(e).__name__}: {e}"], "checker", folder
    rows, op = gen_part.reordered_rows(part, random.Random(seed * 7919 + 1))
    if rows is None or kind in ("generator", "checker"):
        return seed, findings, kind, folder
    base = os.path.join(folder, "VORTENA.RTR")
    # Where the calculation narrowed a tolerance to hold a drawing dimension,
    # the links of a chain that share its room equally are narrowed in the
    # order of the table (the first of equal factors goes first): when a row
    # of the reordered operation is narrowed (in either order), the result is
    # one of several right ones and need not survive the reordering (it is
    # checked as it stands); the rows of the other operations keep their
    # order. Rounding the nominals to the normal series also fixes the
    # dimensions one at a time in the order of the table, so there only the
    # tolerances must stay.
    if kind != "stopped" and os.path.exists(base) and narrowed_in(base, op):
        return seed, findings, kind + ", order: assignment not unique", folder
    vfolder = folder + "-reordered"
    gen_part.write_work(part, vfolder, rows)
    vstatus = run_kernel(kernel, vfolder)
    if vstatus != status:
        findings.append(f"reordering operation rows changed the kernel's status {status} -> {vstatus}")
        return seed, findings, kind, folder
    if kind == "stopped":
        return seed, findings, kind + ", order: status", folder
    findings += ["reordered: " + f for f in check_part.check(vfolder)[0]]
    base, other = (os.path.join(f, "VORTENA.RTR") for f in (folder, vfolder))
    if not (os.path.exists(base) and os.path.exists(other)):
        return seed, findings, kind, folder
    if narrowed_in(other, op):
        kind += ", order: assignment not unique"
        return seed, findings, kind, folder
    fields = COMPARED if part["options"]["APROXNOM"] == 0 else ("bo", "ho", "wz")
    kind += ", order: " + ("all values" if len(fields) == len(COMPARED) else "tolerances")
    findings += compare_orders(base, other, fields)
    return seed, findings, kind, folder


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("kernel")
    ap.add_argument("count", nargs="?", type=int)
    ap.add_argument("first", nargs="?", type=int, default=1)
    ap.add_argument("--seeds", default="")
    ap.add_argument("--fixed", default="")
    ap.add_argument("--jobs", type=int, default=min(3, os.cpu_count() or 1))
    ap.add_argument("--keep", default="")
    args = ap.parse_args()
    kernel = os.path.abspath(args.kernel)
    seeds = [int(s) for s in args.seeds.split(",") if s]
    stored, known = {}, set()
    if args.fixed:
        for name in sorted(os.listdir(args.fixed)):
            m = re.match(r"^(seed|known)(\d+)\.json$", name)
            if m:
                seed = int(m.group(2))
                stored[seed] = json.load(open(os.path.join(args.fixed, name), encoding="utf-8"))
                seeds.append(seed)
                if m.group(1) == "known":
                    known.add(seed)
    if args.count:
        seeds += list(range(args.first, args.first + args.count))
    if not seeds:
        ap.error("no parts to run")

    workroot = tempfile.mkdtemp(prefix="vz_property.")
    kinds, failed, passed, known_seen = {}, 0, 0, {}
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            jobs = [pool.submit(one_part, kernel, s, workroot, stored.get(s)) for s in seeds]
            for job in concurrent.futures.as_completed(jobs):
                seed, findings, kind, folder = job.result()
                kinds[kind] = kinds.get(kind, 0) + 1
                marks = {m for f in findings for m in check_part.KNOWN if f.removeprefix("reordered: ").startswith(m)}
                others = [f for f in findings if not f.removeprefix("reordered: ").startswith(check_part.KNOWN)]
                for m in marks:
                    known_seen.setdefault(m, []).append(seed)
                if seed in known:
                    if not marks:
                        others.append(f"known fault of stored part {seed} no longer shows: take its mark off")
                findings = others
                if findings:
                    failed += 1
                    o = (stored.get(seed) or gen_part.generate(seed))["options"]
                    opts = " ".join(f"{k}={o[k]}" for k in ("LGAUSS", "APROXNOM", "APROXDOP"))
                    replay = f"stored part {seed} of --fixed" if seed in stored else f"scripts/property.sh 1 {seed}"
                    print(f"FAIL seed {seed} ({kind}; {opts}); replay: {replay}", flush=True)
                    for f in findings[:12]:
                        print("   ", f)
                    if len(findings) > 12:
                        print(f"    ... {len(findings) - 12} more")
                    if args.keep:
                        os.makedirs(args.keep, exist_ok=True)
                        for src in (folder, folder + "-reordered"):
                            if os.path.isdir(src):
                                dst = os.path.join(args.keep, os.path.basename(src))
                                shutil.rmtree(dst, ignore_errors=True)
                                shutil.copytree(src, dst)
                else:
                    passed += 1
                shutil.rmtree(folder, ignore_errors=True)
                shutil.rmtree(folder + "-reordered", ignore_errors=True)
    finally:
        shutil.rmtree(workroot, ignore_errors=True)
    print("parts: " + ", ".join(f"{v} {k}" for k, v in sorted(kinds.items())))
    for m, where in sorted(known_seen.items()):
        where = sorted(where)
        print(f"{m.rstrip(': ')}: {len(where)} parts, seeds {', '.join(map(str, where[:10]))}"
              + (" ..." if len(where) > 10 else ""))
    print(f"property: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
