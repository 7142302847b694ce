#!/usr/bin/env python3
"""Reads a calculation report as a process engineer does and prints what is
wrong with it; exits 1 when anything is.

  check_report.py <report in UTF-8>[:rows]...

Each report is read on its own (one interpreter for all of them: it starts
slowly); ":rows" asks for at least one result row. Each failure is printed
with its report's name.

- No message of an error kind: codes beginning with E, K, T, GR or WR (a
  stop, a faulty table, a contour that cannot be built, a prescribed value
  the calculation rejects).
- No allowance short of its minimum: the kernel's own warnings for it (W398,
  W399, W400) are not there, and, independently of them, every result row
  that removes an allowance has a computed minimum (column Zmin of the
  result table) that is positive and not below the Zmin the technology table
  of its direction gives for the same dimension.
"""
import re
import sys

ERROR_CODE = re.compile(r"^ (E|K|T|GR|WR)[A-Z]*[0-9]+(\.[0-9]+)?\b")
SHORT_ALLOWANCE = re.compile(r"^ (W398|W399|W400)\b")
NUMBER = re.compile(r"^[+-]?[0-9]+\.[0-9]+$")
# Half a unit of the two-decimal Zmin column.
PRINTED = 0.0051


def given_row(fields):
    """(designation, given Zmin) of a row of the technology table, or None.
    A row: operation, start, end, Zmin, Zmax, [grade], nominal, upper, lower,
    designation [, "альт."]; an alternative row leaves Zmin and Zmax out."""
    if len(fields) < 6 or not all(f.isdigit() for f in fields[1:3]) or not fields[0].lstrip("K").isdigit():
        return None
    if len(fields) > 1 and fields[-1] == "альт.":
        return None
    return fields[-1], float(fields[3])


def result_row(fields):
    """(designation, computed Zmin) of a result row that removes an
    allowance, (designation, None) of one that does not, or None."""
    if len(fields) < 5 or not re.match(r"^[0-9]+(\.[0-9]+)?K?$", fields[0]):
        return None
    if not (fields[1].isdigit() and fields[2].isdigit()):
        return None
    name = fields[3]
    if len(fields) >= 7 and NUMBER.match(fields[-2]) and fields[-1][0] in "+-" and NUMBER.match(fields[-1]):
        return name, float(fields[-2])
    return name, None


def check(path, want_rows):
    lines = open(path, encoding="utf-8").read().splitlines()
    failures = []
    section = None
    given = {}
    rows = 0
    for line in lines:
        if ERROR_CODE.match(line) or SHORT_ALLOWANCE.match(line):
            failures.append("message: " + line.strip())
        if "Таблица технологических размеров" in line:
            section, given = "given", {}
            continue
        if "РЕЗУЛЬТАТЫ РАСЧЕТА ТЕХНОЛОГИЧЕСКИХ РАЗМЕРОВ" in line:
            section = "result"
            continue
        if re.match(r"^ Расчет по направлению .* закончен", line):
            section = None
            continue
        fields = line.split()
        if section == "given":
            row = given_row(fields)
            if row and row[0] not in given:
                given[row[0]] = row[1]
        elif section == "result":
            row = result_row(fields)
            if not row:
                continue
            rows += 1
            name, zmin = row
            if zmin is None:
                continue
            if zmin <= 0:
                failures.append(f"{name}: minimum allowance {zmin:.2f} is not positive")
            want = given.get(name)
            if want is not None and zmin < want - PRINTED:
                failures.append(f"{name}: minimum allowance {zmin:.2f} below its Zmin {want:.2f}")
    if rows == 0 and want_rows:
        failures.append("the report holds no result row")
    return failures


def main():
    bad = 0
    for arg in sys.argv[1:]:
        path, _, flag = arg.partition(":")
        failures = check(path, flag == "rows")
        for f in failures:
            print(f"{path}: {f}")
        bad += 1 if failures else 0
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
