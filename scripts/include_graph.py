#!/usr/bin/env python3
"""Prints the include graph between library folders and checks it.

A library folder is one whose CMakeLists.txt makes a library with
vz_library(NAME ... DEPS ...). Every "#include" of a project header is taken
to the library folder the header lies in. The script fails (exit 1) when

  * the folders include each other in a cycle,
  * a library's sources include a library that its vz_library(... DEPS ...)
    does not name (the build must say what a library builds on),
  * a library's tests include a library that neither the library, its own
    DEPS, nor the tests' DEPS bring in (directly or through those), or
  * anything includes a program's folder (a folder that makes only programs).

A folder may split some of its sources off into a library of their own
(add_library(NAME STATIC file.cpp ...) beside its vz_library(... EXCLUDE
...)): a header whose .cpp is one of them belongs to that library, and
those sources may include only what that library builds on.

Run from anywhere: python3 scripts/include_graph.py [--quiet]
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SCAN = ["workbench", "graphview", "kernel", "tools", "fuzz", "bench", "tests", "programs"]
LIB_RE = re.compile(r"vz_library\(\s*(\w+)([^)]*)\)", re.S)
TESTS_RE = re.compile(r"vz_tests\(\s*(\w+)([^)]*)\)", re.S)
EXE_RE = re.compile(r"add_executable\(\s*([\w.-]+)")
ADDLIB_RE = re.compile(r"add_library\(\s*(\w+)\s+STATIC([^)]*)\)", re.S)
LINK_RE = re.compile(r"target_link_libraries\(\s*(\w+)\s+(?:PUBLIC|PRIVATE|INTERFACE)?([^)]*)\)", re.S)
INC_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SET_RE = re.compile(r"set\(\s*(\w+)([^)]*)\)", re.S)


def deps_of(args):
    m = re.search(r"\bDEPS\b(.*?)(\bEXCLUDE\b|\bENV\b|$)", args, re.S)
    if not m:
        return []
    return [w for w in m.group(1).split() if w.startswith("vz_")]


def main():
    quiet = "--quiet" in sys.argv
    libs = {}        # folder -> target
    deps = {}        # target -> direct DEPS (vz_ targets)
    test_deps = {}   # target -> DEPS of its tests
    programs = set()
    split = {}       # source path without ".cpp" -> the library it was split off into
    for top in SCAN:
        for d, _, files in os.walk(os.path.join(ROOT, top)):
            if "CMakeLists.txt" not in files:
                continue
            text = open(os.path.join(d, "CMakeLists.txt"), encoding="utf-8").read()
            text = re.sub(r"#.*", "", text)
            rel = os.path.relpath(d, ROOT)
            found = False
            for m in LIB_RE.finditer(text):
                libs[rel] = m.group(1)
                deps[m.group(1)] = deps_of(m.group(2))
                found = True
            variables = {m.group(1): m.group(2).split() for m in SET_RE.finditer(text)}
            for m in ADDLIB_RE.finditer(text):
                deps.setdefault(m.group(1), [])
                for word in m.group(2).split():
                    names = variables.get(word[2:-1], []) if word.startswith("${") else [word]
                    for f in names:
                        if f.endswith(".cpp"):
                            split[os.path.join(rel, f[:-4])] = m.group(1)
            for m in LINK_RE.finditer(text):
                if m.group(1) in deps:
                    deps[m.group(1)] += [w for w in m.group(2).split() if w.startswith("vz_")]
            for m in TESTS_RE.finditer(text):
                test_deps[m.group(1)] = deps_of(m.group(2))
            if not found and EXE_RE.search(text) and not ADDLIB_RE.search(text):
                programs.add(rel)

    def folder_of(header):
        d = os.path.dirname(header)
        return d if d in libs or d in programs else None

    def target_of(path):
        """The library a header or source of a library folder belongs to."""
        return split.get(os.path.splitext(path)[0], libs.get(os.path.dirname(path)))

    def closure(targets):
        seen, todo = set(), list(targets)
        while todo:
            t = todo.pop()
            if t in seen:
                continue
            seen.add(t)
            todo += deps.get(t, [])
        return seen

    errors = []
    missing = {}     # (including target, included target) -> first file
    edges = {}
    for folder, target in sorted(libs.items()):
        for part in ("src", "tests"):
            base = os.path.join(ROOT, folder) if part == "src" else os.path.join(ROOT, folder, "tests")
            if not os.path.isdir(base):
                continue
            for name in sorted(os.listdir(base)):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, name)
                text = open(path, encoding="utf-8", errors="replace").read()
                where = os.path.relpath(path, ROOT)
                own = target_of(where) if part == "src" else target
                for inc in INC_RE.findall(text):
                    to = folder_of(inc)
                    if to is None:
                        continue
                    if to in programs:
                        errors.append(f"{where}: includes the program folder {to}")
                        continue
                    want = target_of(inc)
                    # A header without a source of its own brings no library
                    # along within its folder, where it may be split apart.
                    header_only = not os.path.exists(os.path.join(ROOT, os.path.splitext(inc)[0] + ".cpp"))
                    if to == folder:
                        # Within a folder only a split-off library is held to what it builds on.
                        if part == "src" and not header_only and want != own and want not in closure([own]):
                            missing.setdefault((own, want), where)
                        continue
                    if part == "src":
                        edges.setdefault(folder, set()).add(to)
                        if header_only and own in split.values():
                            continue
                        # A library split off a folder is named by what builds on it, or below it.
                        named = want in deps.get(own, []) or (want in split.values() and want in closure([own]))
                        if not named:
                            missing.setdefault((own, want), where)
                    else:
                        have = closure([target] + test_deps.get(target, []))
                        if want not in have:
                            missing.setdefault((target + "_tests", want), where)
    for (who, want), where in sorted(missing.items()):
        errors.append(f"{who} includes {want} ({where} and maybe more), which its CMakeLists does not name")

    # Cycles between folders.
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(edges.get(n, ())):
            if state.get(m) == 1:
                errors.append("cycle: " + " -> ".join(stack[stack.index(m):] + [m]))
            elif m not in state:
                visit(m)
        stack.pop()
        state[n] = 2

    for n in sorted(edges):
        if n not in state:
            visit(n)

    if not quiet:
        for folder in sorted(libs):
            outs = sorted(edges.get(folder, ()))
            print(f"{folder} ({libs[folder]})" + (": " + ", ".join(outs) if outs else ""))
    for e in errors:
        print("ERROR " + e, file=sys.stderr)
    if errors:
        print(f"include_graph: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    if not quiet:
        print("include_graph: no cycle, every include named")
    return 0


if __name__ == "__main__":
    sys.exit(main())
