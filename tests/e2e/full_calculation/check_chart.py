#!/usr/bin/env python3
"""Checks the result table of a calculation against a tolerance chart by the
chart's own arithmetic: every chain equation is summed in the worst case from
the rows the kernel wrote (nominal, upper and lower deviation), never from the
kernel's own equations.

  check_chart.py <chart> <VORTENA.RTR> <mode> [<report in UTF-8>]

mode "exact": the solved middles were kept, so every allowance's minimum
equals its Zmin within the rounding of the printed nominals, and the
hand-worked nominals of the chart's "expect" lines hold;
mode "min": every allowance's minimum is at least its Zmin;
mode "reported": the nominals were prescribed; an allowance short of its Zmin
must be reported (W398, W399 or W400 naming the dimension that removes it).
In every mode each design dimension's worst-case limits lie within its
drawing tolerance, and the Zmin and wZ columns agree with the chart's sums.
"""
import sys

EPS = 0.0005  # half a unit of the printed nominals (three decimals)
PRINTED = 0.0051  # half a unit of the two-decimal Zmin and wZ columns


def rtr_rows(path):
    """Rows of the layout (A10,I4,I4,I2,1x,A6,8A9), keyed by operation, start, end."""
    rows = {}
    with open(path, encoding="cp866") as f:
        for line in f:
            line = line.rstrip("\n")
            nine = [line[27 + 9 * k:36 + 9 * k].strip() for k in range(8)]
            key = (line[0:10].strip(), int(line[10:14]), int(line[14:18]))
            num = lambda t: float(t) if t else 0.0
            rows[key] = {
                "name": line[21:27].strip(), "nom": num(nine[0]), "bo": num(nine[1]), "ho": num(nine[2]),
                "zmin": nine[5], "wz": nine[6],
            }
    return rows


def terms(text):
    out = []
    for t in text.split():
        sign = -1.0 if t[0] == "-" else 1.0
        t = t.lstrip("+-")
        factor, name = (t.split("*") if "*" in t else ("1", t))
        out.append((sign * float(factor), name))
    return out


def worst_case(eq, dims):
    lo = hi = 0.0
    for coef, name in eq:
        d = dims[name]
        low, up = d["nom"] + d["ho"], d["nom"] + d["bo"]
        lo += coef * (low if coef > 0 else up)
        hi += coef * (up if coef > 0 else low)
    return lo, hi


def main():
    chart, rtr, mode = sys.argv[1:4]
    report = open(sys.argv[4], encoding="utf-8").read() if len(sys.argv) > 4 else ""
    rows = rtr_rows(rtr)
    dims, failures = {}, []
    fail = failures.append
    for line in open(chart, encoding="utf-8"):
        f = line.split("#")[0].split()
        if not f:
            continue
        if f[0] == "tech":
            key = (f[2], int(f[3]), int(f[4]))
            if key not in rows:
                fail(f"no result row for {f[1]} {key}")
                continue
            dims[f[1]] = rows[key]
        elif f[0] == "design":
            name, nom, up, low = f[1], float(f[2]), float(f[3]), float(f[4])
            lo, hi = worst_case(terms(" ".join(f[6:])), dims)
            if lo < nom + low - EPS or hi > nom + up + EPS:
                fail(f"{name}: worst case {lo:.4f}..{hi:.4f} outside the drawing's {nom + low:.4f}..{nom + up:.4f}")
        elif f[0] == "allow":
            name, zmin, remover = f[1], float(f[2]), f[4]
            lo, hi = worst_case(terms(" ".join(f[6:])), dims)
            row = dims[remover]
            if abs(float(row["zmin"] or "nan") - lo) > PRINTED or abs(float(row["wz"] or "nan") - (hi - lo)) > PRINTED:
                fail(f"{name}: own sums Zmin {lo:.4f}, wZ {hi - lo:.4f}; the row of {remover} prints {row['zmin']}, {row['wz']}")
            if mode == "exact" and abs(lo - zmin) > 2 * EPS * len(terms(" ".join(f[6:]))):
                fail(f"{name}: minimum {lo:.4f} is not Zmin {zmin}")
            short = lo < zmin - EPS
            if short and mode != "reported":
                fail(f"{name}: minimum {lo:.4f} below Zmin {zmin}")
            if short and mode == "reported" and not any(
                    l[1:5] in ("W398", "W399", "W400") and f"Размер {remover} (" in l for l in report.splitlines()):
                fail(f"{name}: minimum {lo:.4f} below Zmin {zmin}, and no message names {remover}")
        elif f[0] == "expect" and mode == "exact":
            if abs(dims[f[1]]["nom"] - float(f[2])) > EPS:
                fail(f"{f[1]}: nominal {dims[f[1]]['nom']}, worked by hand {f[2]}")
    for m in failures:
        print("FAIL:", m)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
