#!/usr/bin/env python3
"""Records what gfortran writes for each case below into ../edit_format_oracle.txt.

Run it again after adding cases (needs gfortran):  python3 make_oracle.py
Fixture layout: a case line "@<TAB>kind<TAB>format<TAB>values" (values split by
";", kinds: I integer(4), R real(4), D real(8), A text, L logical, M mixed with
typed items "i2:5", "i4:5", "r:2.5", "d:2.5", "a:abc", "l:T"), then the lines
gfortran wrote, up to the next "@" line. Format "*" is list-directed output.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "edit_format_oracle.txt")

CASES = [
    # integers
    ("I", "(I4)", "12345"), ("I", "(I4)", "-123"), ("I", "(I4)", "-1234"), ("I", "(I6)", "7"),
    ("I", "(I6)", "-32768"), ("I", "(I11)", "-1"), ("I", "(I11)", "-2147483647"), ("I", "(I1)", "0"),
    ("I", "(I1)", "-1"), ("I", "(I4.3)", "7"), ("I", "(I4.3)", "-7"), ("I", "(I3.0)", "0"), ("I", "(I2.2)", "-7"),
    ("I", "(I0)", "-42"), ("I", "(I0)", "0"), ("I", "(I6.6)", "123"), ("I", "(SP,I4)", "5"), ("I", "(SP,I4,SS,I4)", "5;6"),
    ("I", "(B8)", "5"), ("I", "(O5)", "8"), ("I", "(Z4)", "255"), ("I", "(3I3)", "1;2;3;4"),
    ("I", "(I2,2(I3,'x'))", "1;2;3;4;5;6;7"), ("I", "(1x,19I4)", "1;2;3"), ("I", "(I3,:,'x',I3)", "5"),
    ("I", "(I3,'x',I3)", "5"), ("I", "(2I3/I3)", "1;2;3;4;5"), ("I", "(I3,/)", "1"), ("I", "(I3,5X)", "1"),
    ("I", "(I3,5X,I2)", "1;2"), ("I", "(' n=',I3,' m=',I3)", "1;2"), ("I", "(\"a\"\"b\",I2)", "3"),
    ("I", "('it''s',I2)", "3"), ("I", "(1X,5HHELLO,I2)", "5"), ("I", "(T5,I2,TL4,I1,TR2,I1)", "1;2;3"),
    ("I", "(2(1x,2(I2,',')))", "1;2;3;4;5;6"), ("I", "(i5)", "42"), ("I", "(1X,6i6)", "1;-2;3;40000;5;6"),
    # reals, fixed point
    ("R", "(F8.3)", "1.5"), ("R", "(F8.3)", "-1.5"), ("R", "(F7.3)", "0.0"), ("R", "(F7.2)", "12345.6"),
    ("R", "(F5.2)", "0.125"), ("R", "(F5.2)", "0.375"), ("R", "(F4.1)", "0.25"), ("R", "(F6.2)", "2.675"),
    ("R", "(F3.1)", "0.5"), ("R", "(F4.2)", "-0.001"), ("R", "(F6.2)", "-0.001"), ("R", "(F4.2)", "0.5"),
    ("R", "(F3.2)", "0.5"), ("R", "(F5.3)", "-0.5"), ("R", "(F2.0)", "0.4"), ("R", "(F1.0)", "0.4"),
    ("R", "(F0.2)", "0.5"), ("R", "(F0.3)", "-12.5"), ("R", "(F20.6)", "-1e-7"), ("R", "(F20.6)", "100.0"),
    ("R", "(F20.6)", "0.25"), ("R", "(F20.6)", "12.5"), ("R", "(F20.6)", "1e20"), ("R", "(F20.6)", "123456.789"),
    ("R", "(F20.15)", "0.1"), ("R", "(F9.3)", "1234.5678"), ("R", "(F10.1)", "-99999.95"), ("R", "(F10.3)", "3.14159"),
    ("R", "(F8.3)", "1.0e10"), ("R", "(F5.2)", "99.999"), ("R", "(F5.2)", "9.995"), ("R", "(F7.0)", "2.5"),
    ("R", "(F7.0)", "3.5"), ("R", "(F7.0)", "-0.4"), ("R", "(SP,F6.2)", "1.5"), ("R", "(SP,F6.2)", "0.0"),
    ("R", "(2F6.1)", "1.25;2.35"), ("R", "(F5.2)", "1e-30"), ("R", "(F12.4)", "-1234567.0"),
    # reals, exponent forms
    ("R", "(E10.4)", "-1.5"), ("R", "(E10.4)", "1.5"), ("R", "(E10.3)", "0.0"), ("R", "(E12.4)", "123456.0"),
    ("R", "(E12.4)", "0.00012345"), ("R", "(E9.2)", "-9.999"), ("R", "(E12.4E3)", "1.5e-20"), ("R", "(E12.4E1)", "1.5e-20"),
    ("R", "(E0.3)", "1.5"), ("R", "(D12.4)", "2.5"), ("R", "(E8.4)", "1.5"), ("R", "(E15.7)", "3.4028235e38"),
    ("R", "(E15.7)", "1.1754944e-38"), ("R", "(ES12.4)", "12345.0"), ("R", "(ES12.0)", "1.5"), ("R", "(ES10.3)", "-0.00987"),
    ("R", "(EN12.3)", "999.9999"), ("R", "(EN12.3)", "0.0001234"), ("R", "(EN12.3)", "12345.0"), ("R", "(EN12.3)", "0.0"),
    ("R", "(1PE12.4)", "123.456"), ("R", "(1PE12.4)", "0.0"), ("R", "(-1PE12.4)", "123.456"), ("R", "(2PE12.4)", "123.456"),
    ("R", "(1PF10.3)", "1.5"), ("R", "(SP,E11.4)", "1.5"),
    # general form
    ("R", "(G12.4)", "0.0"), ("R", "(G12.4)", "0.1"), ("R", "(G12.4)", "9999.4"), ("R", "(G12.4)", "99999.0"),
    ("R", "(G12.4)", "0.01"), ("R", "(G10.3)", "99.95"), ("R", "(G12.4)", "-1.5"), ("R", "(G12.4)", "0.09999"),
    ("R", "(G15.7)", "123.456"), ("R", "(G12.4E3)", "1.5"),
    # doubles
    ("D", "(F20.10)", "0.1"), ("D", "(E12.4)", "1.0e-100"), ("D", "(E12.4)", "1.0e100"), ("D", "(E11.4)", "1.0e100"),
    ("D", "(E10.3)", "1.0e300"), ("D", "(D10.3)", "1.0e-5"), ("D", "(F8.3)", "2.0005"), ("D", "(F8.3)", "2.0015"),
    ("D", "(G25.16)", "1.0e300"), ("D", "(ES25.16E3)", "0.1"),
    # texts
    ("A", "(A)", "abc"), ("A", "(A3)", "abcdef"), ("A", "(A5)", "ab"), ("A", "(1x,A,A)", "ab;cd"),
    ("A", "(A,T10,A,TL3,A,TR2,A)", "abcdef;X;Y;Z"), ("A", "('[',A4,']')", "xy"), ("A", "(2A2)", "abc;d;ef"),
    ("A", "(G8.2)", "abc"),
    # logicals
    ("L", "(L1)", "T"), ("L", "(L4)", "F"), ("L", "(2L3)", "T;F"), ("L", "(G5.1)", "T"),
    # mixed
    ("M", "(1x,A,I4,F8.3)", "a:x=;i4:12;r:1.5"), ("M", "(1x, A, 3I4)", "a:n;i4:1;i4:2;i4:3"),
    ("M", "(A,SP,I4,F6.2,SS,I4)", "a:|;i4:5;r:1.5;i4:5"), ("M", "(G8.2,G12.4,G6.1)", "i4:5;r:1.5;l:T"),
    # list-directed
    ("M", "*", "i2:7"), ("M", "*", "i2:-32768"), ("M", "*", "i4:-1"), ("M", "*", "a:abc;a:def;i2:1;a:c"),
    ("M", "*", "i4:1;r:2.5;a:abc;a:def;l:T;i4:-7"), ("M", "*", "r:0.0"), ("M", "*", "r:0.1"), ("M", "*", "r:0.09999"),
    ("M", "*", "r:1e9"), ("M", "*", "r:123456789.0"), ("M", "*", "r:1e-5"), ("M", "*", "r:-3.5"), ("M", "*", "r:1e20"),
    ("M", "*", "r:-1e-20"), ("M", "*", "r:999999999.0"), ("M", "*", "r:0.099999999"), ("M", "*", "r:12.5"),
    ("M", "*", "r:-0.0"), ("M", "*", "r:3.4028235e38"), ("M", "*", "d:0.0"), ("M", "*", "d:0.1"), ("M", "*", "d:1e300"),
    ("M", "*", "d:-2.5"), ("M", "*", "d:1e-5"), ("M", "*", "d:123456789012.0"), ("M", "*", "a:ab ;a:c;i2:3;a:x  "),
    ("M", "*", "l:F;l:T"),
]


def fortran_literal(kind, v):
    if kind in ("I", "i2", "i4"):
        return f"int({v},{2 if kind == 'i2' else 4})"
    if kind in ("R", "r"):
        return f"{v}_4" if any(c in v for c in ".e") else f"{v}.0_4"
    if kind in ("D", "d"):
        return (v.replace("e", "d") if "e" in v else v + "d0")
    if kind in ("A", "a"):
        return "'" + v.replace("'", "''") + "'"
    if kind in ("L", "l"):
        return ".true." if v == "T" else ".false."
    raise ValueError(kind)


def main():
    lines = ["program oracle", "implicit none"]
    for n, (kind, fmt, values) in enumerate(CASES):
        items = []
        for v in values.split(";"):
            if kind == "M":
                k, _, val = v.partition(":")
                items.append(fortran_literal(k, val))
            else:
                items.append(fortran_literal(kind, v))
        lines.append(f"write(*,'(A,I0)') '@@@', {n}")
        f = "*" if fmt == "*" else "'" + fmt.replace("'", "''") + "'"
        lines.append(f"write(*,{f}) " + ", ".join(items))
    lines.append("end program oracle")
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "oracle.f90")
        exe = os.path.join(tmp, "oracle")
        with open(src, "w") as fh:
            fh.write("\n".join(lines) + "\n")
        subprocess.run(["gfortran", "-ffree-line-length-none", src, "-o", exe], check=True)
        out = subprocess.run([exe], check=True, capture_output=True).stdout.decode("latin-1")
    blocks = {}
    current = None
    for line in out.split("\n")[:-1]:
        if line.startswith("@@@"):
            current = int(line[3:])
            blocks[current] = []
        else:
            blocks[current].append(line)
    with open(OUT, "w", encoding="latin-1", newline="\n") as fh:
        for n, (kind, fmt, values) in enumerate(CASES):
            fh.write(f"@\t{kind}\t{fmt}\t{values}\n")
            for line in blocks[n]:
                fh.write(line + "\n")
    print(f"{len(CASES)} cases written to {OUT}")


if __name__ == "__main__":
    sys.exit(main())
