#!/usr/bin/env python3
"""Checks one calculated part by the tolerance-chart method, independently of
the kernel's code: from the part's input (part.json: surfaces, drawing
dimensions with their limits, technology rows with their minimal allowances)
and the result table VORTENA.RTR it rebuilds every state of every surface,
the tree of technological dimensions over the states, and the chain of each
closing link (drawing dimension or allowance) as the path between its two
states in that tree. Then, from the rows the kernel wrote (nominal to three
decimals, deviations to three, Zmin and wZ to two):

- every technological dimension has a row, with a positive tolerance, or
  the report names it as left without one (W411); a row given with
  deviations keeps them; a row given with a field letter keeps
  its field (h below the nominal, H above, js symmetric) and is never wider
  than its grade;
- allowances: a chain of fewer links than LGAUSS (worst case) prints as wZ
  the sum of its links' tolerances and as Zmin its minimum; a longer chain
  (probabilistic) prints a wZ between the root of the sum of the squared
  link tolerances (the normal law) and the worst-case sum, and as Zmin its
  middle less half of wZ; every minimum is at least the given Zmin (less
  the 0.007 the kernel lets pass), or the report says so (W398, W399, W400
  naming the dimension), and one reported short is short; with every
  nominal left to the calculation and no rounding each minimum is Zmin;
- drawing dimensions: the computed limits (worst case, or middle plus and
  minus the normal-law tolerance for a probabilistic chain) lie within the
  drawing's, widened by the print rounding and the admissible error POGR;
  otherwise the report names the dimension in a message; one reported as
  exceeded by the given tolerances of its chain (WR41) is;
- the kernel's own lines of the closing-link section (three decimals) give
  the drawing's limits and the same ranges: the worst case, or for a
  probabilistic chain the same middle and a spread between the normal law
  and the worst case;
- a run that stops must stop with a message of the kernel (E, K or T).
A row in the chain of a drawing dimension the report names as not held is
excused the width checks: the assignment of tolerances then has no right
answer. Findings of the known faults of the kernel carry their mark (below).

  check_part.py PARTFOLDER [--quiet]

PARTFOLDER holds part.json, VORTENA.RTR and REZ.TXT (and status, the
kernel's exit status). Prints one FAIL line per finding; the exit status is
1 when there is one.
"""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import iso_tolerances  # noqa: E402

REMOVAL = {"left": 1, "right": -1, "shaft": -1, "hole": 1}
PRINTED2 = 0.0051  # half a unit of the two-decimal Zmin and wZ columns
PER_LINK = 0.001  # rounding of one link's nominal and deviations (three decimals each)


# Standard tolerances to judge the rows given by grade.
def it_tolerance(grade, size):
    return iso_tolerances.it_tolerance(grade, size, beyond_table="last")


def read_rtr(path):
    """Rows of the layout (A10,I4,I4,I2,1x,A6,8A9)."""
    rows = []
    with open(path, encoding="cp866") as f:
        for line in f:
            line = line.rstrip("\n")
            nine = [line[27 + 9 * k:36 + 9 * k].strip() for k in range(8)]
            num = lambda t: float(t) if t else 0.0
            rows.append({
                "op": line[0:10].strip(), "th": int(line[10:14]), "tk": int(line[14:18]), "dir": int(line[18:20]),
                "name": line[21:27].strip(), "nom": num(nine[0]), "bo": num(nine[1]), "ho": num(nine[2]),
                "grade": nine[3], "given": nine[4], "zmin": nine[5], "wz": nine[6], "line": line,
                "printed": {"nom": nine[0], "bo": nine[1], "ho": nine[2], "zmin": nine[5], "wz": nine[6]},
            })
    return rows


# Faults of the kernel that are known and reported; a finding of one of them
# starts with its mark, and the test run counts them apart (each has a
# stored part among the fixed cases that must go on showing it). None is
# open at present: a new one gets a mark here, and its stored part is named
# knownN.json.
KNOWN = ()

# Messages that say a drawing dimension is not held: the closing-link checks
# of the tolerance assignment, the probabilistic failure and the nominal
# messages of a design dimension out of its limits.
NOT_HELD = {"K414", "W419", "W421", "WR41", "W540", "W000", "W401", "W402"}
# The message of the first closing-link check (W419 and W421 come from the
# final check as well): the given tolerances of the chain
# alone exceed the drawing tolerance.
GIVEN_EXCEED = {"WR41"}
MESSAGE = re.compile(r"^ ([EKTWG][0-9A-Z]{3})(\.\d+)? (.*)$")


def read_messages(path):
    """The kernel's messages in a report: code, text and the lines added to
    it up to the closing "~"."""
    out = []
    if not os.path.exists(path):
        return out
    with open(path, encoding="cp866", errors="replace") as f:
        lines = f.read().split("\n")
    k = 0
    while k < len(lines):
        m = MESSAGE.match(lines[k])
        if m:
            extra = []
            k += 1
            while k < len(lines) and lines[k].strip() != "~" and not MESSAGE.match(lines[k]):
                extra.append(lines[k])
                k += 1
            out.append({"code": m.group(1), "text": m.group(3), "extra": "\n".join(extra)})
        else:
            k += 1
    return out


def narrowed(rtr_rows):
    """Rows the calculation gave a finer grade than the one given for them:
    the tolerance assignment narrowed them."""
    out = []
    for x in rtr_rows:
        found, given = x["grade"].lstrip("+-"), x["given"]
        if found.isdigit() and given.isdigit():
            if int(found) < int(given) or (int(found) == int(given) and x["grade"].startswith("-")):
                out.append(x)
    return out


CLOSING = re.compile(r"^\s+([KZ])\(\s*(\d+)([-/])\s*(\d+)\)\s+(-?\d+\.\d+)\s+(-?\d+\.\d+)"
                     r"(?:\s+(-?\d+\.\d+))?(?:\s+(-?\d+\.\d+))?")


def read_closing(path):
    """The closing-link section of the report: for K(a-b) and Z(s/op) the
    range the kernel found (three decimals) and, for a drawing dimension,
    the limits it read from the drawing."""
    out = {}
    if not os.path.exists(path):
        return out
    with open(path, encoding="cp866", errors="replace") as f:
        for line in f:
            m = CLOSING.match(line)
            if m:
                key = (m.group(1), int(m.group(2)), int(m.group(4)))
                out[key] = [float(g) if g else None for g in m.groups()[4:]]
    return out


def designation(rtr_name):
    """The report's designation of a result row: L0.13 -> L13."""
    m = re.match(r"^(?:\?-)?([A-Z])\d+\.(\d+)$", rtr_name)
    return f"{m.group(1)}{m.group(2)}" if m else rtr_name


class Direction:
    """One machining direction of the part: states, tree and chains."""

    def __init__(self, part, d, fail):
        self.d = d
        self.fail = fail
        self.surf = {s["id"]: s for s in part["surfaces"] if s["dir"] == d or (d == 1 and s["kind"] == "axis")}
        self.root = part["roots"][str(d)]
        self.scale = 0.5 if d == 1 else 1.0  # a diameter counts with half its value on the radius
        self.drawing = [k for k in part["drawing"] if k["dir"] == d]
        self.rows = [r for r in part["rows"] if r["dir"] == d]
        self.coordinates()
        self.states()

    def coordinates(self):
        """Design coordinates from the drawing tree: x(end) = x(start) + nominal."""
        x = {self.root: 0.0}
        left = list(self.drawing)
        while left:
            progressed = False
            for k in list(left):
                if k["from"] in x:
                    x[k["to"]] = x[k["from"]] + k["nominal"] * self.scale
                    left.remove(k)
                    progressed = True
            if not progressed:
                self.fail(f"generator: drawing of direction {self.d} is not a tree from its root")
                break
        self.x = x

    def states(self):
        """State k of surface s is s after its k-th machining; each earlier
        state lies one minimal allowance farther out (the chart's layout)."""
        machinings = {}
        for i, r in enumerate(self.rows):
            if r["op"] > 0:
                machinings.setdefault(r["to"], []).append(i)
        self.machinings = machinings
        coord = {}
        for s, info in self.surf.items():
            n = len(machinings.get(s, []))
            base = self.x.get(s)
            if base is None:
                self.fail(f"generator: surface {s} of direction {self.d} has no design coordinate")
                base = 0.0
            coord[(s, n)] = base
            for k in range(n, 0, -1):
                z = self.rows[machinings[s][k - 1]]["zmin"]
                coord[(s, k - 1)] = coord[(s, k)] - REMOVAL[info["kind"]] * z
        self.coord = coord
        # The tree: one edge per row between the states it joins.
        current = {s: 0 for s in self.surf}
        self.edges = []  # (state a, state b) of row i, a the base
        self.made = {}  # row index -> (old state, new state) of a machining
        for i, r in enumerate(self.rows):
            a = (r["from"], current[r["from"]])
            if r["op"] == 0:
                b = (r["to"], 0)
            else:
                b = (r["to"], current[r["to"]] + 1)
                self.made[i] = ((r["to"], current[r["to"]]), b)
                current[r["to"]] += 1
            if a == b or a[0] == b[0]:
                self.fail(f"generator: row {i} joins a surface with itself")
            self.edges.append((a, b))
        self.final = dict(current)
        n_states = len(coord)
        if len(self.edges) != n_states - 1:
            self.fail(f"generator: direction {self.d}: {len(self.edges)} dimensions for {n_states} states")
        # Linear forms: coordinate of every state as a sum of signed row values.
        adj = {}
        for i, (a, b) in enumerate(self.edges):
            adj.setdefault(a, []).append((b, i))
            adj.setdefault(b, []).append((a, i))
        start = (self.root, 0)
        forms = {start: {}}
        todo = [start]
        while todo:
            a = todo.pop()
            for b, i in adj.get(a, []):
                if b in forms:
                    continue
                sign = 1.0 if self.coord[b] > self.coord[a] else -1.0
                if abs(self.coord[b] - self.coord[a]) < 1e-6:
                    self.fail(f"generator: row {i} joins two states at one coordinate")
                f = dict(forms[a])
                f[i] = f.get(i, 0.0) + sign * self.scale
                forms[b] = f
                todo.append(b)
        if len(forms) != n_states:
            self.fail(f"generator: direction {self.d}: the technological dimensions do not join every state")
        self.forms = forms

    def chain(self, a, b):
        """Closing link x(b) - x(a) as {row: coefficient}, zero terms dropped."""
        fa, fb = self.forms.get(a, {}), self.forms.get(b, {})
        out = {}
        for i in set(fa) | set(fb):
            c = fb.get(i, 0.0) - fa.get(i, 0.0)
            if abs(c) > 1e-9:
                out[i] = c
        return out


def sums(chain, vals):
    """Worst-case limits, middle, worst-case tolerance and the normal-law
    (root of the sum of squares) tolerance of a closing link."""
    lo = hi = mid = twc = s2 = 0.0
    for i, c in chain.items():
        n, bo, ho = vals[i]
        lo += c * (n + (ho if c > 0 else bo))
        hi += c * (n + (bo if c > 0 else ho))
        mid += c * (n + (bo + ho) / 2)
        t = abs(c) * (bo - ho)
        twc += t
        s2 += t * t
    return lo, hi, mid, twc, math.sqrt(s2)


def check(folder):
    failures = []
    fail = failures.append
    part = json.load(open(os.path.join(folder, "part.json"), encoding="utf-8"))
    opts = part["options"]
    lgauss, pogr = opts["LGAUSS"], opts["POGR"]
    status = int(open(os.path.join(folder, "status")).read().strip()) if os.path.exists(
        os.path.join(folder, "status")) else 0
    messages = read_messages(os.path.join(folder, "REZ.TXT")) + read_messages(os.path.join(folder, "REZ.TXT.err"))
    rtr_path = os.path.join(folder, "VORTENA.RTR")
    stops = [m for m in messages if m["code"][0] in "EKT"]
    if status != 0:
        if not stops:
            fail(f"the kernel ended with status {status} and no E, K or T message")
        dims = {(k["from"], k["to"]) for k in part["drawing"]}
        for m in stops:
            g = re.match(r"Чертежный размер\s+(\d+)\s*-\s*(\d+)", m["text"]) if m["code"] == "K414" else None
            if g and (int(g.group(1)), int(g.group(2))) not in dims:
                fail(f"K414 names {g.group(1)}-{g.group(2)}, which is no drawing dimension")
        return failures, "stopped"
    if stops:
        fail("status 0 after the stopping message " + stops[0]["code"])
    if not os.path.exists(rtr_path):
        fail("no VORTENA.RTR")
        return failures, "no table"
    rtr = read_rtr(rtr_path)
    if len(rtr) != len(part["rows"]):
        fail(f"{len(rtr)} result rows for {len(part['rows'])} technological dimensions")

    def named(codes, text):
        return any(m["code"] in codes and (text in m["text"] or text in m["extra"]) for m in messages)

    def reported_dim(k, asserted=False, codes=NOT_HELD):
        """Whether a message names drawing dimension k; asserted: one of the
        codes that say it is not held (not a note that a nominal was changed)."""
        key = f"K({k['from']:4d}-{k['to']:4d})"
        if asserted and codes is GIVEN_EXCEED:
            return any((key in m["text"] or key in m["extra"]) and m["code"] in codes for m in messages)
        return any((key in m["text"] or key in m["extra"]) and (not asserted or m["code"] in codes)
                   for m in messages) or any(
            m["code"] == "K414" and re.search(rf"\b{k['from']}\s*-\s*{k['to']}\b", m["text"]) for m in messages)

    exact = opts["APROXNOM"] == 0 and not part.get("prescribed")
    closing = read_closing(os.path.join(folder, "REZ.TXT"))
    outcome = {"reported": False}
    for d in (0, 1):
        before = len(failures)
        dr = Direction(part, d, fail)
        if len(failures) > before:
            return failures, "generator"
        # The result row of every technological dimension.
        vals, rowof = {}, {}
        for i, r in enumerate(dr.rows):
            if r["op"] == 0:
                cand = [x for x in rtr if x["dir"] == d and x["op"] == "0" and {x["th"], x["tk"]} == {r["from"], r["to"]}]
            else:
                op = f"{r['op']}.{r['sub']}"
                cand = [x for x in rtr if x["dir"] == d and x["op"] == op and x["th"] == r["from"] and x["tk"] == r["to"]]
            if len(cand) != 1:
                fail(f"dir {d} row {op_name(r)} {r['from']}-{r['to']}: {len(cand)} result rows")
                continue
            rowof[i] = cand[0]
            vals[i] = (cand[0]["nom"], cand[0]["bo"], cand[0]["ho"])  # the chains carry the half of a diameter
        if len(vals) != len(dr.rows):
            continue
        excused = check_drawing(dr, vals, lgauss, pogr, exact, reported_dim, outcome, closing, fail)
        for i, r in enumerate(dr.rows):
            check_row_tolerance(r, rowof[i], dr, i, i in excused, named, fail)
        check_allowances(dr, vals, rowof, lgauss, exact, named, outcome, closing, fail)
    if os.environ.get("VZ_PROPERTY_NOTES"):
        for note in outcome.get("notes", []):
            print("note:", note)
    return failures, "not held, reported" if outcome["reported"] else "held"


def check_drawing(dr, vals, lgauss, pogr, exact, reported_dim, outcome, closing, fail):
    """Limits of the drawing dimensions; returns the rows of the chains of
    the dimensions the report names as not held. The kernel's own line of
    each dimension in the closing-link section must give the drawing's limits
    and the range of the chain found here."""
    excused = set()
    for k in dr.drawing:
        a, b = (k["from"], dr.final[k["from"]]), (k["to"], dr.final[k["to"]])
        ch = dr.chain(a, b)
        lo, hi, mid, twc, rss = sums(ch, vals)
        n = len(ch)
        s = dr.scale
        want_lo, want_hi = (k["nominal"] + k["low"]) * s, (k["nominal"] + k["up"]) * s
        wc_lo, wc_hi = lo, hi
        if n >= lgauss:
            lo, hi = mid - rss / 2, mid + rss / 2
        e = 0.0006 + PER_LINK * n * s + (want_hi - want_lo) * pogr / 100
        name = f"K({k['from']}-{k['to']})"
        if reported_dim(k):
            excused |= set(ch)
        given = sum(abs(c) * (dr.rows[i]["up"] - dr.rows[i]["low"]) for i, c in ch.items() if not dr.rows[i]["grade"])
        if reported_dim(k, asserted=True, codes=GIVEN_EXCEED) and given < (want_hi - want_lo) * (1 - pogr / 100) - 1e-6:
            fail(f"{name}: reported as exceeded by the given tolerances of its chain, yet they sum to "
                 f"{given / s:.4f} in the worst case, within its tolerance {(want_hi - want_lo) / s:.4f}")
        line = closing.get(("K", k["from"], k["to"]))
        if line is None:
            fail(f"{name}: no line in the closing-link section")
        else:
            got_lo, got_hi, req_lo, req_hi = line
            if req_lo is None or abs(req_lo - want_lo / s) > 0.0006 or abs(req_hi - want_hi / s) > 0.0006:
                fail(f"{name}: drawing limits {want_lo / s:.4f}..{want_hi / s:.4f}, the kernel read {req_lo}..{req_hi}")
            tol = 0.0006 + PER_LINK * n
            if n < lgauss and (abs(got_lo - lo / s) > tol or abs(got_hi - hi / s) > tol):
                fail(f"{name}: worst case over {n} links {lo / s:.4f}..{hi / s:.4f}, the kernel found {got_lo}..{got_hi}")
            if n >= lgauss:
                spread = got_hi - got_lo
                if abs((got_lo + got_hi) / 2 - mid / s) > tol:
                    fail(f"{name}: middle {mid / s:.4f} of {n} links, the kernel found {(got_lo + got_hi) / 2:.4f}")
                if spread > twc / s + tol:
                    fail(f"{name}: probabilistic range {spread:.4f} of {n} links wider than their "
                         f"worst-case sum {twc / s:.4f}")
                elif spread < rss / s - tol:
                    fail(f"{name}: probabilistic range {spread:.4f} of {n} links below the normal law {rss / s:.4f}")
        if lo < want_lo - e or hi > want_hi + e:
            if reported_dim(k):
                outcome["reported"] = True
                outcome.setdefault("notes", []).append(f"{name} n={n} {lo / s:.4f}..{hi / s:.4f} vs {want_lo / s:.4f}..{want_hi / s:.4f}")
            else:
                how = "worst case" if n < lgauss else "normal law"
                fail(f"{name}: {how} over {n} links {lo / s:.4f}..{hi / s:.4f} outside the drawing's "
                     f"{want_lo / s:.4f}..{want_hi / s:.4f} and no message names it")
        elif reported_dim(k, asserted=True) and wc_lo >= want_lo + e and wc_hi <= want_hi - e:
            fail(f"{name}: reported as not held, yet its worst case over {n} links {wc_lo / s:.4f}..{wc_hi / s:.4f} "
                 f"lies inside the drawing's {want_lo / s:.4f}..{want_hi / s:.4f}")
        elif exact and abs(mid - (want_lo + want_hi) / 2) > 0.0006 + PER_LINK * n:
            fail(f"{name}: nominals left to the calculation, yet the middle {mid / s:.4f} is not the drawing's "
                 f"{(want_lo + want_hi) / 2 / s:.4f}")
    return excused


# An allowance short of its Zmin by no more than this passes without a
# message: the kernel warns (W398) only below Zmin - 0.007, which the
# rounding of the nominals to the normal series uses up to 0.005 of.
SHORT_ADMITTED = 0.007


def check_allowances(dr, vals, rowof, lgauss, exact, named, outcome, closing, fail):
    """The allowance columns of each row that removes an allowance, and the
    kernel's own line of the allowance in the closing-link section (three
    decimals: its minimum and its maximum, the minimum plus wZ)."""
    for i, (old, new) in dr.made.items():
        r, x = dr.rows[i], rowof[i]
        removal = REMOVAL[dr.surf[r["to"]]["kind"]]
        ch = {k: removal * c for k, c in dr.chain(old, new).items()}
        lo, hi, mid, twc, rss = sums(ch, vals)
        n = len(ch)
        eps = PRINTED2 + PER_LINK * n
        # Both columns leave a zero blank: a Zmin or wZ of 0.00 prints nothing;
        # so does a value too long for its six columns, which the closing-link
        # line of the allowance then gives.
        line = closing.get(("Z", r["to"], r["op"]))
        zmin, wz = float(x["zmin"] or 0.0), float(x["wz"] or 0.0)
        if not x["zmin"] and line is not None and abs(line[0]) >= 0.005:
            if line[0] > -99.995:
                fail(f"{x['name']}: Zmin {line[0]} printed blank")
            zmin = line[0]
        if n < lgauss:
            if abs(wz - twc) > eps:
                fail(f"{x['name']}: worst-case chain of {n} links, wZ {wz:.2f} but the links' tolerances sum to {twc:.4f}")
            if abs(zmin - lo) > eps:
                fail(f"{x['name']}: worst-case chain of {n} links, Zmin {zmin:.2f} but its minimum is {lo:.4f}")
            low, err = lo, 0.0005 * n
        else:
            eps += PRINTED2 / 2  # the printed wZ enters halved
            if wz > twc + eps:
                fail(f"{x['name']}: probabilistic wZ {wz:.2f} exceeds the worst case {twc:.4f} ({n} links)")
            if wz < rss - eps:
                fail(f"{x['name']}: probabilistic wZ {wz:.2f} below the normal-law tolerance {rss:.4f} ({n} links)")
            if abs(zmin - (mid - wz / 2)) > eps:
                fail(f"{x['name']}: Zmin {zmin:.2f} is not the middle {mid:.4f} less half of wZ {wz:.2f}")
            low, err = mid - wz / 2, 0.0005 * n + PRINTED2 / 2
        if line is None:
            fail(f"{x['name']}: no line Z({r['to']}/{r['op']}) in the closing-link section")
        else:
            got_lo, got_hi = line[0], line[1]
            tol = 0.0006 + PER_LINK * n
            if n < lgauss:
                if abs(got_lo - lo) > tol or abs(got_hi - hi) > tol:
                    fail(f"Z({r['to']}/{r['op']}): worst case {lo:.4f}..{hi:.4f} over {n} links, "
                         f"the kernel found {got_lo}..{got_hi}")
            else:
                spread = got_hi - got_lo
                if spread > twc + tol or spread < rss - tol or abs(got_lo + spread / 2 - mid) > tol:
                    fail(f"Z({r['to']}/{r['op']}): probabilistic range {got_lo}..{got_hi} over {n} links, middle "
                         f"{mid:.4f}, spread between {rss:.4f} and {twc:.4f}")
                low, err = got_lo, 0.0005
        warned = named(("W398", "W399", "W400"), f"Размер {designation(x['name'])} (")
        if low < r["zmin"] - SHORT_ADMITTED - err:
            if warned:
                outcome["reported"] = True
                outcome.setdefault("notes", []).append(f"{x['name']} short {low:.4f} < {r['zmin']}")
            else:
                fail(f"{x['name']}: allowance minimum {low:.4f} below Zmin {r['zmin']} and not reported")
        elif warned and low > r["zmin"] + err:
            fail(f"{x['name']}: reported short of Zmin {r['zmin']}, yet its minimum is {low:.4f}")
        elif exact and abs(low - r["zmin"]) > err + 0.0006:
            fail(f"{x['name']}: nominals left to the calculation, yet the minimum {low:.4f} is not Zmin {r['zmin']}")


def op_name(r):
    return "blank" if r["op"] == 0 else f"{r['op']}.{r['sub']}"


def check_row_tolerance(r, x, dr, i, excused, named, fail):
    """Every tolerance is positive, or the report names the row as left
    without one; a row given with deviations keeps them;
    one given with a field letter keeps its field; a graded row is never
    wider than its grade's standard tolerance (the calculation only narrows),
    unless W413/W414 names it. A row in the chain of a drawing dimension that
    the report names as not held is excused the width checks: the assignment
    of tolerances then has no right answer."""
    bo, ho = x["bo"], x["ho"]
    # A link whose chain leaves it no room is given no tolerance; the report
    # must say so (W411 names it), also in the chain of a dimension named as
    # not held.
    if bo - ho <= 1e-9 and not named(("W411",), f"Размер {designation(x['name'])} остался без допуска"):
        fail(f"{x['name']}: tolerance {bo - ho:.3f} not positive and no message names it")
    if not r["grade"]:
        if abs(bo - r["up"]) > 0.0006 or abs(ho - r["low"]) > 0.0006:
            fail(f"{x['name']}: given {r['up']:+.3f}/{r['low']:+.3f}, printed {bo:+.3f}/{ho:+.3f}")
        return
    letters = re.match(r"^[A-Za-z]*", r["grade"]).group(0)
    grade = int(r["grade"][len(letters):])
    if letters == "h" and abs(bo) > 0.0006:
        fail(f"{x['name']}: field h but upper deviation {bo:+.3f}")
    if letters == "H" and abs(ho) > 0.0006:
        fail(f"{x['name']}: field H but lower deviation {ho:+.3f}")
    if letters == "js" and abs(bo + ho) > 0.0011:
        fail(f"{x['name']}: field js but deviations {bo:+.3f}/{ho:+.3f}")
    # The grade is looked up at the nominal of the chart's layout; the printed
    # nominal may lie in the next size interval, so either may give the bound.
    a, b = dr.edges[i]
    layout = abs(dr.coord[b] - dr.coord[a]) / dr.scale
    bound = max(it_tolerance(grade, layout), it_tolerance(grade, x["nom"]))
    if bo - ho > bound * 1.005 + 0.0011 and not excused and not named(("W413", "W414"), f"Размер {designation(x['name'])}:"):
        fail(f"{x['name']}: tolerance {bo - ho:.3f} wider than IT{grade} ({bound:.3f}) of its nominal")


def main():
    folder = sys.argv[1]
    failures, kind = check(folder)
    for f in failures:
        print("FAIL:", f)
    if "--quiet" not in sys.argv:
        print(kind)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
