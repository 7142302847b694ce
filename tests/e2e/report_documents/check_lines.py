"""Every wide line of the report (70 letters and more: the tables) must stand
whole on one line of the document's text as pdftotext -layout gives it.
Blanks are left out of the comparison: the layout spreads them."""
import re
import sys

WIDE = 70


def squeezed(line):
    return re.sub(r"\s+", "", line)


report = open(sys.argv[1], "rb").read().decode("cp866").replace("\r", "").split("\n")
text = open(sys.argv[2], encoding="utf-8").read().replace("\f", "\n").split("\n")
lines = {squeezed(l) for l in text}
wide = [l.rstrip() for l in report if len(l.rstrip()) >= WIDE]
if not wide:
    print("the report has no wide line")
    sys.exit(1)
wrapped = [l for l in wide if squeezed(l) not in lines]
for l in wrapped:
    print("wrapped:", l)
print(f"{len(wide) - len(wrapped)} of {len(wide)} wide lines whole")
sys.exit(1 if wrapped else 0)
