#!/usr/bin/env python3
"""Checks every allowance of the shipped example shaft against values worked
out by hand from the technology table alone, never from the kernel's rows:

  check_allowances.py <mode> <VORTENA.RTR> <report in UTF-8> [<zcheme>]

For an allowance removed between the states of a surface, its chain of
technological dimensions (below, each with the sign it enters with) gives

  middle(i) = c(i) * (nominal(i) + (upper(i) + lower(i)) / 2)
  T(i)      = |c(i)| * (upper(i) - lower(i))
  S         = sum of sign(i) * middle(i)
  wZ        = sum of T(i)                       mode "maxmin" (fewer members than LGAUSS)
            = probabilistic sum of the T(i)     mode "prob" (LGAUSS = 2), below
  Zmin      = S - wZ / 2,  Zmax = Zmin + wZ

with c = 1 for a length and 1/2 for a diameter (the allowance is one side's).
The probabilistic sum (every member's dispersion coefficient 0.38):
  S0 = sum T, S2 = sum T^2, S1 = sum (0.38 T)^2
  lambda = 1/3 + (0.183 / S0) * (3 sqrt(S1) - sqrt(S2))
  wZ = sqrt(S1) / lambda, and when that exceeds S0 the largest member enters
  linearly: wZ = sqrt(S1 - (0.38 Tmax)^2) / lambda + Tmax, at most S0.
The result table's Zmin and wZ columns (two decimals) must agree within
half a unit; each W398 of the report ("припуск ... меньше заданного") must
carry Zmin, Zmin + wZ and the given minimum (diameters halved when the
option ZCHEME is on) to three decimals, and name exactly the allowances
whose Zmin + 0.006 < Z - 0.001.
"""
import math
import re
import sys

# Technological dimensions of the example (operation, start, end surface,
# nominal, upper, lower deviation, factor c), as its technology table gives them.
DIMS = {
    "L1": ("0", 1, 5, 124.0, 0.5, -0.5, 1.0),
    "L2": ("0", 1, 3, 44.0, 0.5, -0.5, 1.0),
    "L3": ("5.1", 5, 1, 122.5, 0.0, -0.4, 1.0),
    "L4": ("5.2", 1, 5, 121.0, 0.0, -0.4, 1.0),
    "L5": ("10.3", 1, 3, 40.5, 0.0, -0.25, 1.0),
    "L6": ("15.3", 1, 3, 40.0, 0.1, -0.1, 1.0),
    "L7": ("15.4", 1, 5, 120.0, 0.0, -0.2, 1.0),
    "D1": ("0", 6, 2, 34.0, 0.4, -0.7, 0.5),
    "D2": ("0", 6, 4, 24.0, 0.4, -0.7, 0.5),
    "D3": ("10.1", 6, 2, 31.2, 0.0, -0.25, 0.5),
    "D4": ("10.2", 6, 4, 21.0, 0.0, -0.21, 0.5),
    "D5": ("15.1", 6, 2, 30.3, 0.0, -0.052, 0.5),
    "D6": ("15.2", 6, 4, 20.0, 0.0, -0.052, 0.5),
    "D7": ("20.1", 6, 2, 30.0, 0.0, -0.021, 0.5),
}

# Allowances: the dimension that removes it and its chain. Worked by hand
# from the coordinates along the axis (surface 1 the left face, 5 the right
# one, 3 the shoulder) and across it (the radii of cylinders 2 and 4):
#   face 1 in 5.1:  Z = L1 - L3        (blank 1..5 minus 5..1 after)
#   face 5 in 5.2:  Z = L3 - L4
#   shoulder 3 in 10.3: the blank's 3 lies L2 from the blank's 1, which 5.1
#     moved by L1 - L3, so Z = L2 - (L1 - L3) - L5 = -L1 + L2 + L3 - L5
#   shoulder 3 in 15.3: Z = L5 - L6;  face 5 in 15.4: Z = L4 - L7
#   each cylinder: Z = (D before - D after) / 2
ALLOWANCES = [
    ("L3", [(+1, "L1"), (-1, "L3")]),
    ("L4", [(+1, "L3"), (-1, "L4")]),
    ("L5", [(-1, "L1"), (+1, "L2"), (+1, "L3"), (-1, "L5")]),
    ("L6", [(+1, "L5"), (-1, "L6")]),
    ("L7", [(+1, "L4"), (-1, "L7")]),
    ("D3", [(+1, "D1"), (-1, "D3")]),
    ("D4", [(+1, "D2"), (-1, "D4")]),
    ("D5", [(+1, "D3"), (-1, "D5")]),
    ("D6", [(+1, "D4"), (-1, "D6")]),
    ("D7", [(+1, "D5"), (-1, "D7")]),
]

PRINTED = 0.0051  # half a unit of the two-decimal columns, and the float's own error
MESSAGE = 0.0006  # half a unit of the message's three decimals


def prob_sum(ts):
    s0, s2 = sum(ts), sum(t * t for t in ts)
    s1 = sum((0.38 * t) ** 2 for t in ts)
    lam = 1.0 / 3.0 + (0.183 / s0) * (3.0 * math.sqrt(s1) - math.sqrt(s2))
    w = math.sqrt(s1) / lam
    if w > s0:
        tmax = max(ts)
        e = (0.38 * tmax) ** 2
        w = math.sqrt(max(s1 - e, 0.0)) / lam + tmax
        w = min(w, s0)
    return w


def worked(mode):
    out = {}
    for remover, chain in ALLOWANCES:
        s, ts = 0.0, []
        for sign, name in chain:
            _, _, _, nom, up, low, c = DIMS[name]
            s += sign * c * (nom + (up + low) / 2.0)
            ts.append(c * (up - low))
        wz = sum(ts) if mode == "maxmin" else prob_sum(ts)
        out[remover] = (s - wz / 2.0, wz)
    return out


def rtr_rows(path):
    rows = {}
    with open(path, encoding="cp866") as f:
        for line in f:
            line = line.rstrip("\n")
            nine = [line[27 + 9 * k:36 + 9 * k].strip() for k in range(8)]
            rows[(line[0:10].strip(), int(line[10:14]), int(line[14:18]))] = (nine[5], nine[6])
    return rows


def w398(report):
    """W398 messages: operation, start, end surface -> (Zmin, Zmin + wZ, Z)."""
    found = {}
    pattern = re.compile(r"W398 Размер \S+ \(\s*(\d+) -\s*(\d+), оп\.\s*(\S+)\): припуск .*? меньше заданного:\s*"
                         r"Zmin=\s*(\S+), Zmin\+wZ=\s*(\S+), Z=\s*(\S+)\.", re.S)
    for m in pattern.finditer(report):
        found[(int(m.group(1)), int(m.group(2)), m.group(3))] = tuple(float(m.group(k)) for k in (4, 5, 6))
    return found


def main():
    mode, rtr, report_file = sys.argv[1:4]
    given = {}  # remover -> given minimum, as the technology table of the run holds it
    for pair in sys.argv[4:]:
        name, value = pair.split("=")
        given[name] = float(value)
    zcheme = given.pop("ZCHEME", 0.0) != 0.0
    rows = rtr_rows(rtr)
    report = open(report_file, encoding="utf-8").read()
    messages = w398(report)
    failures = []
    for remover, (zmin, wz) in worked(mode).items():
        op, th, tk, *_ = DIMS[remover]
        row = rows.get((op, th, tk))
        if row is None:
            failures.append(f"{remover}: no result row {op} {th}-{tk}")
            continue
        got_zmin, got_wz = (float(v) if v else float("nan") for v in row)
        if not abs(got_zmin - zmin) <= PRINTED or not abs(got_wz - wz) <= PRINTED:
            failures.append(f"{remover}: Zmin {zmin:.4f}, wZ {wz:.4f} by hand; the row prints {row[0]}, {row[1]}")
        if remover in given:
            z = given[remover] * (DIMS[remover][6] if zcheme else 1.0)
            short = zmin + 0.006 < z - 0.001
            got = messages.get((th, tk, op.split(".")[0]))  # the message names the operation's number
            if short and got is None:
                failures.append(f"{remover}: Zmin {zmin:.4f} short of {z}, and no W398 names it")
            elif not short and got is not None:
                failures.append(f"{remover}: Zmin {zmin:.4f} is not short of {z}, yet W398 names it")
            elif got is not None:
                for what, want, have in zip(("Zmin", "Zmin+wZ", "Z"), (zmin, zmin + wz, z), got):
                    if abs(want - have) > MESSAGE:
                        failures.append(f"{remover}: W398's {what} is {have}, by hand {want:.4f}")
    for m in failures:
        print("FAIL:", m)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
