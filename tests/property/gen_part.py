#!/usr/bin/env python3
"""Generator of valid turned parts for the property test of the calculation.

A seed gives one part, always the same: a stepped body of revolution with
4 to 20 faces (machined along the axis, direction 0) and 2 to 6 diameters
(outer ones and bores, machined across it, direction 1, measured from the
axis), a blank with allowances, 2 to 6 machining operations, the drawing
dimensions and their tolerances.  The part is written straight as the
kernel's work files (VORTENA.OPT, VORTENA.TKR, VORTENA.TTR) together with
part.json, the description the checker reads.

Why the parts are valid:
- the drawing dimensions of each direction are a tree hanging from its root
  surface (the left end face, the axis), every dimension measured from the
  surface nearer the root to the one farther away, so that the coordinates
  the drawing gives are the part's own;
- every surface is on the blank, and the blank's dimensions are a tree over
  the blank's surfaces, so the technological dimensions of a direction are a
  tree over all states of its surfaces and every drawing dimension and every
  allowance closes exactly one chain (as many technological dimensions as
  drawing dimensions and allowances together);
- faces are at least 8 mm apart while no face loses more than about 4 mm of
  stock, so no two states of different faces change places;
- a machined surface is never the base of its own row; a row is measured
  from the state its base has at that moment (the latest state made by an
  earlier row).
Most technological nominals are left to the calculation (nominal 0); some
parts prescribe the blank's nominals from the part's geometry with a margin.

  gen_part.py SEED FOLDER     writes the work files of the part into FOLDER
  gen_part.py --store SEED FILE   stores the part as a fixed case (JSON)
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from iso_tolerances import it_tolerance  # noqa: E402


def fit_deviations(letters, grade, size):
    """Upper and lower deviation of a tolerance field: h below the nominal,
    H above it, js symmetric."""
    t = it_tolerance(grade, size)
    if letters == "h":
        return 0.0, -t
    if letters == "H":
        return t, 0.0
    return t / 2, -t / 2


KIND_CODES = {"left": "ЛВ", "right": "ПР", "shaft": "ВАЛ", "hole": "ОТВ", "axis": "ОСЬ"}
# Which way a machined surface moves: +1 when machining raises its coordinate
# (a left face moves right, a bore grows), -1 when it lowers it.
KIND_REMOVAL = {"left": 1, "right": -1, "shaft": -1, "hole": 1}


def fmt_num(x):
    """A number in the shortest plain decimal form."""
    s = f"{x:.4f}".rstrip("0").rstrip(".")
    return s if s not in ("", "-0") else "0"


def pick_tolerance(rng, choices):
    t = rng.choice(choices)
    shape = rng.random()
    if shape < 0.4:
        return 0.0, -t
    if shape < 0.6:
        return t, 0.0
    return t / 2, -t / 2


def generate(seed, shape=None):
    """The part of a seed. A shape (a dict, for the benchmarks) fixes the
    part's size instead: "faces", "diams" and "ops" the numbers of faces,
    diameters and operations, "dims" the number of technological
    dimensions of the part (the faces machined one to three times each as
    that number asks), and the process is sound; without one the size is
    drawn from the seed as well."""
    rng = random.Random(seed)
    n_faces = rng.randint(4, 20)
    n_diams = rng.randint(2, 6)
    n_ops = rng.randint(2, 6)
    if shape:
        n_faces, n_diams, n_ops = shape["faces"], shape["diams"], shape["ops"]

    # Faces along the axis: the left end at 0, the right end last; a long
    # part of many faces spaces them 8 to 12 mm apart.
    gap_max = min(60.0, max(470.0 / (n_faces - 1), 12.0))
    xs = [0.0]
    for _ in range(n_faces - 1):
        xs.append(xs[-1] + rng.randint(16, int(gap_max * 2)) / 2.0)
    kinds = ["left"] + [rng.choice(["left", "right"]) for _ in range(n_faces - 2)] + ["right"]

    # Diameters: outer ones, and at most two bores smaller than every outer one.
    n_holes = rng.choice([0, 0, 1, 1, 2]) if n_diams > 2 else rng.choice([0, 1])
    n_holes = min(n_holes, n_diams - 1)
    shafts = rng.sample(range(30, 201, 4), n_diams - n_holes)
    holes = rng.sample(range(10, min(shafts) - 10, 2), n_holes) if n_holes else []

    surfaces = []
    for x, k in zip(xs, kinds):
        surfaces.append({"kind": k, "dir": 0, "x": x})
    for d in shafts:
        surfaces.append({"kind": "shaft", "dir": 1, "x": d / 2.0})
    for d in holes:
        surfaces.append({"kind": "hole", "dir": 1, "x": d / 2.0})
    numbers = rng.sample(range(1, len(surfaces) + 1), len(surfaces))
    for s, n in zip(surfaces, numbers):
        s["id"] = n
    axis = {"id": len(surfaces) + 1, "kind": "axis", "dir": 1, "x": 0.0}
    faces = surfaces[:n_faces]
    diams = surfaces[n_faces:]
    root_face = faces[0]

    # Options: the tolerance method (LGAUSS: chains with fewer links are summed
    # by maximum and minimum, longer ones probabilistically) and the roundings.
    options = {
        "LGAUSS": rng.choice([2, 3, 3, 4, 5, 7, 7]),
        "APROXNOM": rng.choice([0, 0, 1]),
        "APROXDOP": rng.choice([0, 1, 1]),
        "ZKPR": 1.0,
        "POGR": 0.5,
        "ISO_OCT": 1,
    }

    # Drawing dimensions: a tree from the left end face, each measured from a
    # face to a face farther right; from the axis to every diameter.
    drawing = []
    for j in range(1, n_faces):
        r = rng.random()
        if r < 0.4:
            parent = 0
        elif r < 0.75:
            parent = j - 1
        else:
            parent = rng.randrange(0, j)
        nominal = xs[j] - xs[parent]
        drawing.append(drawing_dim(rng, faces[parent], faces[j], nominal, axial=True))
    for s in diams:
        drawing.append(drawing_dim(rng, axis, s, 2 * s["x"], axial=False))
    rng.shuffle(drawing)

    # Machining plan: which operations machine each surface. A sound process
    # (most parts) machines every surface and, after the first operation,
    # measures only from surfaces already machined; the others may leave a
    # surface as it comes on the blank or measure from the blank, which a
    # drawing can rarely afford.
    sound = rng.random() < 0.8 or bool(shape)
    op_step = rng.choice([5, 10])
    ops = [op_step * (k + 1) for k in range(n_ops)]
    plan = {}
    for s in surfaces:
        limit = 3 if s["dir"] == 0 else 4
        weights = [0.08, 0.45, 0.32, 0.15] if s["dir"] == 0 else [0.0, 0.3, 0.4, 0.2, 0.1]
        if sound:
            weights[0] = 0.0
        k = rng.choices(range(len(weights)), weights)[0]
        k = min(k, limit, n_ops)
        plan[s["id"]] = sorted(rng.sample(ops, k))
    for op in ops:
        if not any(op in v for v in plan.values()):
            s = rng.choice([s for s in surfaces if len(plan[s["id"]]) < 3] or surfaces)
            plan[s["id"]] = sorted(set(plan[s["id"]] + [op]))
    if shape:
        # The blank's dimensions (one per surface but the root face) and
        # the machinings of the diameters take their share of the rows.
        others = len(surfaces) - 1 + sum(len(plan[s["id"]]) for s in diams)
        fit_machinings(rng, plan, faces, ops, shape["dims"] - others)

    by_id = {s["id"]: s for s in surfaces + [axis]}
    rows = []
    # The blank: a tree over the faces, each dimension from a face to one
    # farther right; every diameter from the axis.
    blank_tree = rng.choice(["star", "chain", "random"])
    for j in range(1, n_faces):
        if blank_tree == "star":
            parent = 0
        elif blank_tree == "chain":
            parent = j - 1
        else:
            parent = rng.randrange(0, j)
        rows.append(blank_row(rng, faces[parent], faces[j]))
    for s in diams:
        rows.append(blank_row(rng, axis, s))
    rng.shuffle(rows)

    machined_before = set()
    for op in ops:
        machined = [s for s in surfaces if op in plan[s["id"]]]
        rng.shuffle(machined)
        machined_faces = {s["id"] for s in machined if s["dir"] == 0}
        free_bases = [f for f in faces if f["id"] not in machined_faces]
        if sound:
            ready = [f for f in free_bases if f["id"] in machined_before]
            op_base = rng.choice(ready or free_bases or faces)
        else:
            op_base = rng.choice(free_bases) if free_bases and rng.random() < 0.85 else rng.choice(faces)
        # In a sound process a face machined in this operation before the
        # base of the operation could be measured from it comes after it.
        done = []
        sub = 0
        for s in machined:
            sub += 1
            if s["dir"] == 1:
                base = axis
            else:
                r = rng.random()
                earlier = [f for f in done if f["id"] != s["id"]]
                known = [f for f in faces if f["id"] in machined_before and f["id"] != s["id"]]
                if r < 0.6 and op_base["id"] != s["id"]:
                    base = op_base
                elif r < 0.85 and earlier:
                    base = rng.choice(earlier)
                elif sound and (known or earlier):
                    base = rng.choice(known + earlier)
                elif sound and op_base["id"] != s["id"]:
                    base = op_base
                else:
                    base = rng.choice([f for f in faces if f["id"] != s["id"]])
                done.append(s)
            stage = plan[s["id"]].index(op)
            last = stage == len(plan[s["id"]]) - 1
            rows.append(machining_row(rng, op, sub, base, s, stage, last, sound))
        machined_before |= {s["id"] for s in machined}

    part = {
        "seed": seed,
        "sound": sound,
        "options": options,
        "surfaces": [dict(s) for s in surfaces] + [dict(axis)],
        "roots": {"0": root_face["id"], "1": axis["id"]},
        "drawing": drawing,
        "rows": rows,
    }
    design_tolerances(rng, part)
    if rng.random() < 0.25:
        prescribe_blank(rng, part, by_id, plan)
    return part


def fit_machinings(rng, plan, faces, ops, machined):
    """Adds or removes machinings of the faces (each face keeps one to three,
    every operation at least one) until the faces have `machined` of them."""
    def total():
        return sum(len(plan[f["id"]]) for f in faces)

    def users(op):
        return sum(op in v for v in plan.values())

    while total() > machined:
        f = rng.choice([f for f in faces if len(plan[f["id"]]) > 1])
        op = rng.choice(plan[f["id"]])
        if users(op) > 1:
            plan[f["id"]].remove(op)
    while total() < machined:
        f = rng.choice([f for f in faces if len(plan[f["id"]]) < 3])
        plan[f["id"]] = sorted(set(plan[f["id"]] + [rng.choice(ops)]))


def design_tolerances(rng, part):
    """Sets the tolerance of most drawing dimensions from the chain that the
    process gives it: loose (wider than the sum of its links' tolerances, so
    nothing needs narrowing), tight (narrower than that sum but wider than
    what the given tolerances of the chain take, so the calculation has to
    narrow the links given by grade), or left as drawn at random (which a
    process may not be able to hold)."""
    import check_part  # the chain of a closing link is the same whoever asks

    found = []
    for d in (0, 1):
        dr = check_part.Direction(part, d, found.append)
        if found:
            raise RuntimeError(f"seed {part['seed']}: " + "; ".join(found))
        for k in dr.drawing:
            ch = dr.chain((k["from"], dr.final[k["from"]]), (k["to"], dr.final[k["to"]]))
            held = free = floor = 0.0
            for i, c in ch.items():
                r = dr.rows[i]
                a, b = dr.edges[i]
                nominal = abs(dr.coord[b] - dr.coord[a]) / dr.scale
                if r["grade"]:
                    grade = int(r["grade"].lstrip("hjsH"))
                    t = abs(c) * it_tolerance(grade, max(nominal, 0.01)) / dr.scale
                    free += t
                    floor += abs(c) * it_tolerance(6, max(nominal, 0.01)) / dr.scale
                else:
                    held += abs(c) * (r["up"] - r["low"]) / dr.scale
            weights = [0.65, 0.35, 0.0] if part["sound"] else [0.3, 0.3, 0.4]
            mode = rng.choices(["loose", "tight", "keep"], weights)[0]
            if mode == "keep":
                continue
            total = held + free
            if mode == "loose" or free == 0.0:
                need = total * rng.uniform(1.1, 1.6) + 0.005
            else:
                need = max(total * rng.uniform(0.5, 0.9), held * 1.1 + floor * 1.5 + 0.005)
            set_tolerance(rng, k, need, loose=need >= total)


def set_tolerance(rng, k, need, loose):
    """Gives drawing dimension k a tolerance of at least (loose) or about
    (tight) need, as a field of a grade or as deviations; a diameter keeps
    the field side of its kind (h for an outer diameter, H for a bore)."""
    nominal, diam = k["nominal"], k["dir"] == 1
    prefix = "D" if diam else ""
    side = ("h" if k["kind"] == "shaft" else "H") if diam else None
    if loose and rng.random() < 0.45:
        for grade in range(6, 17):
            if it_tolerance(grade, nominal) >= need:
                letters = side or rng.choice(["h", "H", "js"])
                up, low = fit_deviations(letters, grade, nominal)
                k.update(up=up, low=low, text=f"{prefix}{fmt_num(nominal)}{letters}{grade}", given=[0.0, 0.0])
                return
    t = math.ceil(need * 100) / 100 if loose else max(math.floor(need * 100) / 100, math.ceil(need * 1000) / 1000)
    if side:
        up, low = (0.0, -t) if side == "h" else (t, 0.0)
    else:
        shape = rng.random()
        up, low = (0.0, -t) if shape < 0.4 else ((t, 0.0) if shape < 0.6 else (t / 2, -t / 2))
    k.update(up=up, low=low, text=f"{prefix}{fmt_num(nominal)}", given=[up, low])


def drawing_dim(rng, a, b, nominal, axial):
    """A drawing dimension from surface a to surface b: explicit deviations
    or a tolerance field of a grade."""
    if axial:
        if rng.random() < 0.35:
            letters = rng.choice(["h", "H", "js"])
            grade = rng.choice([11, 12, 12, 13, 14])
            up, low = fit_deviations(letters, grade, nominal)
            text = f"{fmt_num(nominal)}{letters}{grade}"
            given = (0.0, 0.0)
        else:
            up, low = pick_tolerance(rng, [0.1, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6, 0.8])
            text = fmt_num(nominal)
            given = (up, low)
    else:
        letters = "h" if b["kind"] == "shaft" else "H"
        if rng.random() < 0.6:
            grade = rng.choice([6, 7, 7, 8, 9, 10, 11])
            up, low = fit_deviations(letters, grade, nominal)
            text = f"D{fmt_num(nominal)}{letters}{grade}"
            given = (0.0, 0.0)
        else:
            t = rng.choice([0.02, 0.03, 0.05, 0.08, 0.1, 0.15, 0.2])
            up, low = (0.0, -t) if letters == "h" else (t, 0.0)
            text = f"D{fmt_num(nominal)}"
            given = (up, low)
    return {"from": a["id"], "to": b["id"], "nominal": nominal, "up": up, "low": low,
            "text": text, "given": list(given), "dir": b["dir"], "kind": b["kind"]}


def blank_row(rng, a, b):
    if rng.random() < 0.4:
        grade_text = rng.choice(["14", "15", "16", "js15", "h14"])
        up = low = 0.0
    else:
        up, low = pick_tolerance(rng, [0.6, 0.8, 1.0, 1.2, 1.6, 2.0])
        grade_text = ""
    return {"op": 0, "sub": 0, "from": a["id"], "to": b["id"], "dir": b["dir"], "nominal": 0.0,
            "up": up, "low": low, "grade": grade_text, "zmin": None}


ZMIN_FACE = {"rough": [0.5, 0.6, 0.8, 1.0, 1.2], "semi": [0.2, 0.25, 0.3, 0.4], "finish": [0.1, 0.15, 0.2, 0.25]}
ZMIN_DIAM = {"rough": [0.8, 1.0, 1.2, 1.5], "semi": [0.3, 0.4, 0.5], "finish": [0.1, 0.15, 0.2]}


def machining_row(rng, op, sub, base, s, stage, last, sound):
    table = ZMIN_FACE if s["dir"] == 0 else ZMIN_DIAM
    level = "finish" if last and stage > 0 else ("rough" if stage == 0 else "semi")
    zmin = rng.choice(table[level])
    letters_for = {"shaft": "h", "hole": "H"}.get(s["kind"], None)
    if rng.random() < (0.7 if sound else 0.55):
        if last:
            grade = rng.choice([8, 9, 10, 11] if s["dir"] == 0 else [7, 8, 9, 10])
        else:
            grade = rng.choice([11, 12, 13, 14])
        letters = letters_for if letters_for and rng.random() < 0.7 else rng.choice(["", "", "h", "js", "H"])
        grade_text = f"{letters}{grade}"
        up = low = 0.0
    else:
        if last and sound:
            choices = [0.02, 0.03, 0.05] if s["dir"] == 1 else [0.03, 0.05, 0.08]
        elif last:
            choices = [0.03, 0.05, 0.08, 0.1, 0.12, 0.15] if s["dir"] == 1 else [0.05, 0.08, 0.1, 0.12, 0.15, 0.2]
        else:
            choices = [0.2, 0.25, 0.3, 0.4, 0.5]
        up, low = pick_tolerance(rng, choices)
        grade_text = ""
    return {"op": op, "sub": sub, "from": base["id"], "to": s["id"], "dir": s["dir"], "nominal": 0.0,
            "up": up, "low": low, "grade": grade_text, "zmin": zmin}


def prescribe_blank(rng, part, by_id, plan):
    """Gives most of the blank's dimensions nominals from the part's
    geometry: every surface, for each machining, one minimal allowance and
    the worst-case tolerance of that allowance's chain farther out, rounded
    out to half millimetres (a blank drawn with stock to spare)."""
    import check_part

    stock = {}
    for d in (0, 1):
        dr = check_part.Direction(part, d, lambda m: None)
        for i, (old, new) in dr.made.items():
            r = dr.rows[i]
            spread = 0.0
            for j, c in dr.chain(old, new).items():
                q = dr.rows[j]
                a, b = dr.edges[j]
                if q["grade"]:
                    nominal = abs(dr.coord[b] - dr.coord[a]) / dr.scale
                    spread += abs(c) * it_tolerance(int(q["grade"].lstrip("hjsH")), max(nominal, 0.01)) / dr.scale
                else:
                    spread += abs(c) * (q["up"] - q["low"]) / dr.scale
            stock[r["to"]] = stock.get(r["to"], 0.0) + r["zmin"] + spread

    def blank_x(s):
        if s["kind"] == "axis":
            return 0.0
        return s["x"] - KIND_REMOVAL[s["kind"]] * stock.get(s["id"], 0.0)

    for row in part["rows"]:
        if row["op"] != 0 or rng.random() < 0.3:
            continue
        a, b = by_id[row["from"]], by_id[row["to"]]
        value = abs(blank_x(b) - blank_x(a)) * (2 if b["dir"] == 1 else 1)
        # Out to the next half millimetre on the side that adds stock.
        grows = KIND_REMOVAL.get(b["kind"], 1) * (1 if blank_x(b) >= blank_x(a) else -1) < 0
        row["nominal"] = (math.ceil(value * 2) if grows else math.floor(value * 2)) / 2.0
    part["prescribed"] = True


# ---- the kernel's work files ------------------------------------------------

def op_text(row):
    return "" if row["op"] == 0 else f"{row['op']}.{row['sub']}"


def ttr_line(row, by_id):
    """One line of VORTENA.TTR in the layout of the kernel's read format
    (A10,I4,A10,2I4,I2,A11,2F7.4,A4,A11,A10,A10,A50)."""
    diam = row["dir"] == 1
    nominal = ("D" if diam else "") + fmt_num(row["nominal"])
    base = 0 if row["op"] == 0 else row["from"]
    zmin = "" if row["zmin"] is None else fmt_num(row["zmin"])
    return (f"{op_text(row):<10}{base:4d}{'':10}{row['from']:4d}{row['to']:4d}{-1:2d}{nominal:<11}"
            f"{row['up']:7.4f}{row['low']:7.4f}{row['grade']:<4}{zmin:<11}{'-11111.00':<10}{'':10}{'':50}")


def tkr_line(start, end, kind, direction, text="", up=0.0, low=0.0):
    """One line of VORTENA.TKR in the layout (2I4,A4,I2,A30,2F7.4,A10,A10,A50)."""
    if start == 0:
        return f"{'':4}{end:4d}{KIND_CODES[kind]:<4}{direction:2d}"
    return (f"{start:4d}{end:4d}{KIND_CODES[kind]:<4}{direction:2d}{text:<30}{up:7.4f}{low:7.4f}"
            f"{' -11111.00':<10}{'':10}{'':50}")


def write_work(part, folder, rows=None):
    """Writes the kernel's work files of the part (with the technology rows
    in the given order, by default the part's own) and part.json."""
    os.makedirs(folder, exist_ok=True)
    by_id = {s["id"]: s for s in part["surfaces"]}
    rows = part["rows"] if rows is None else rows
    o = part["options"]
    opt = ["[OPTIONS]", "ISO_OCT=1", f"LGAUSS={o['LGAUSS']}", f"APROXNOM={o['APROXNOM']}",
           f"APROXDOP={o['APROXDOP']}", f"ZKPR={o['ZKPR']}", f"POGR={o['POGR']}", "NOMFORMATSIZE=3",
           "EXPORTTABLES=1", "OPTIMIZATION=0", "ERROROFF=0", "PRINWARN=1", "PRINDAN=1", "PRINCONTR=1",
           "USEGRIDZMINVALUE=1", "NOMDIR=-1", "FREEDOP=10", "FREEDOP_ZAG=15", "[NOVARIL-TM]", "NOVARIL-TM_cmd=0"]
    with open(os.path.join(folder, "VORTENA.OPT"), "w", encoding="cp866", newline="\n") as f:
        f.write("\n".join(opt) + "\n")
    lines = []
    for d, root in sorted(part["roots"].items()):
        lines.append(tkr_line(0, root, by_id[root]["kind"], int(d)))
    for dim in part["drawing"]:
        up, low = dim["given"]
        lines.append(tkr_line(dim["from"], dim["to"], by_id[dim["to"]]["kind"], dim["dir"], dim["text"], up, low))
    with open(os.path.join(folder, "VORTENA.TKR"), "w", encoding="cp866", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "VORTENA.TTR"), "w", encoding="cp866", newline="\n") as f:
        f.write("\n".join(ttr_line(r, by_id) for r in rows) + "\n")
    with open(os.path.join(folder, "part.json"), "w", encoding="utf-8") as f:
        json.dump(dict(part, rows=rows), f, ensure_ascii=False)


def reordered_rows(part, rng):
    """The technology rows with the rows of one operation shuffled among
    themselves wherever two rows have no surface in common that either of
    them machines (so every row keeps the base state it had), and that
    operation; None when no operation offers such a reordering."""
    rows = part["rows"]
    ops = sorted({r["op"] for r in rows if r["op"] > 0})
    rng.shuffle(ops)
    for op in ops:
        idx = [i for i, r in enumerate(rows) if r["op"] == op]
        block = [rows[i] for i in idx]

        def conflict(a, b):
            return a["to"] in (b["from"], b["to"]) or b["to"] in (a["from"], a["to"])

        # A random order that keeps every conflicting pair as it was.
        left = list(range(len(block)))
        order = []
        while left:
            ready = [k for k in left if not any(conflict(block[j], block[k]) for j in left if j < k)]
            k = rng.choice(ready)
            order.append(k)
            left.remove(k)
        if order != sorted(order):
            new = list(rows)
            for pos, k in zip(idx, order):
                new[pos] = block[k]
            return new, op
    return None, None


def main():
    if sys.argv[1] == "--store":
        with open(sys.argv[3], "w", encoding="utf-8") as f:
            json.dump(generate(int(sys.argv[2])), f, ensure_ascii=False, indent=1)
            f.write("\n")
        return
    seed, folder = int(sys.argv[1]), sys.argv[2]
    write_work(generate(seed), folder)


if __name__ == "__main__":
    main()
