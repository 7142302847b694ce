#!/usr/bin/env python3
"""Checks the shipped help folder as a browser and a reader meet it.

Every page must be well-formed for xmllint (a strict parser: an unclosed tag
or a stray "&" fails), every link and picture inside the folder must name an
existing page, and a "#name" after it an element with that id there; every
page must be reachable from the contents page, and each page must name its
style sheet and a title. Usage: check_help.py HELP_FOLDER
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET
from urllib.parse import unquote, urlsplit

XHTML = "{http://www.w3.org/1999/xhtml}"
CONTENTS = "VORTENA.html"


def main(folder):
    errors = []
    pages = sorted(f for f in os.listdir(folder) if f.endswith(".html"))
    if CONTENTS not in pages:
        return [f"no contents page {CONTENTS} in {folder}"]
    # The judge of the format: xmllint must be there (the set-up installs it).
    run = subprocess.run(["xmllint", "--noout", "--nonet"] + [os.path.join(folder, p) for p in pages],
                         capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        errors.append("xmllint: " + run.stderr.strip())
        return errors

    ids, links = {}, {}
    for p in pages:
        root = ET.parse(os.path.join(folder, p)).getroot()
        if root.tag != XHTML + "html" or root.get("lang") != "ru":
            errors.append(f"{p}: not an XHTML page in Russian")
        ids[p] = {e.get("id") for e in root.iter() if e.get("id")}
        title = root.find(f"{XHTML}head/{XHTML}title")
        if title is None or not (title.text or "").strip():
            errors.append(f"{p}: no title")
        links[p] = [e.get("href") or e.get("src") for e in root.iter() if e.get("href") or e.get("src")]
        if "help.css" not in links[p]:
            errors.append(f"{p}: no style sheet")

    for p in pages:
        for target in links[p]:
            url = urlsplit(target)
            if url.scheme or url.netloc:
                errors.append(f"{p}: link outside the help: {target}")
                continue
            file = unquote(url.path) or p
            if not os.path.isfile(os.path.join(folder, file)):
                errors.append(f"{p}: link to a missing file: {target}")
            elif url.fragment and (file not in ids or url.fragment not in ids[file]):
                errors.append(f"{p}: link to a missing anchor: {target}")

    seen, todo = {CONTENTS}, [CONTENTS]
    while todo:
        for target in links[todo.pop()]:
            file = unquote(urlsplit(target).path)
            if file in ids and file not in seen:
                seen.add(file)
                todo.append(file)
    for p in pages:
        if p not in seen:
            errors.append(f"{p}: not reachable from {CONTENTS}")
    return errors


if __name__ == "__main__":
    problems = main(sys.argv[1])
    for line in problems:
        print(line)
    sys.exit(1 if problems else 0)
