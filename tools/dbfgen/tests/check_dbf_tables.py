#!/usr/bin/env python3
"""Reads the generated reference tables with nothing but the standard library
(struct) and checks them: against their readable sources in EXT/src, against
published tolerance values, and the class tables against the grades their
header says they correspond to.

usage: check_dbf_tables.py <EXT/src directory> <generated EXT directory>
"""
import os
import re
import struct
import sys
from decimal import Decimal

failures = []


def check(cond, text):
    if not cond:
        failures.append(text)


def read_dbf(path):
    """Standard dBase III reading: header, descriptors up to 0x0D, records."""
    with open(path, 'rb') as f:
        data = f.read()
    version, yy, mm, dd, nrec, hlen, rlen = struct.unpack_from('<BBBBIHH', data, 0)
    check(version == 0x03, '%s: version byte %#x' % (path, version))
    fields = []
    pos = 32
    offset = 1
    while data[pos] != 0x0D:
        name, ftype, disp, length, dec = struct.unpack_from('<11scIBB', data, pos)
        name = name.split(b'\0', 1)[0].decode('ascii')
        check(disp == offset, '%s: field %s at %d, expected %d' % (path, name, disp, offset))
        fields.append((name, ftype.decode('ascii'), length, dec))
        offset += length
        pos += 32
    check(pos + 1 == hlen, '%s: header length %d, descriptors end at %d' % (path, hlen, pos + 1))
    check(offset == rlen, '%s: record length %d, fields give %d' % (path, rlen, offset))
    check(len(data) == hlen + nrec * rlen + 1 and data[-1] == 0x1A,
          '%s: file size or end mark wrong' % path)
    records = []
    for r in range(nrec):
        rec = data[hlen + r * rlen: hlen + (r + 1) * rlen]
        check(rec[0:1] == b' ', '%s: record %d not a live record' % (path, r + 1))
        values = []
        at = 1
        for name, ftype, length, dec in fields:
            text = rec[at:at + length].decode('ascii')
            at += length
            values.append(Decimal(text.strip()) if ftype == 'N' else text.rstrip())
            if ftype == 'N':
                check(len(text.strip().partition('.')[2]) == dec,
                      '%s: %s of record %d has not %d decimals: %r' % (path, name, r + 1, dec, text))
        records.append(values)
    return fields, records


def read_source(path):
    header = []
    fields = None
    rows = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            if line.startswith('#'):
                header.append(line)
                continue
            parts = [p.strip() for p in line.split(',')]
            if fields is None:
                fields = []
                for desc in parts:
                    p = desc.split(':')
                    fields.append((p[0], p[1], int(p[2]), int(p[3]), int(p[4]) if len(p) > 4 else 0))
                continue
            rows.append(parts)
    return header, fields, rows


def compare_with_source(src_dir, ext_dir, table):
    header, sfields, srows = read_source(os.path.join(src_dir, table + '.csv'))
    fields, records = read_dbf(os.path.join(ext_dir, table + '.DBF'))
    check([f[0] for f in fields] == [f[0] for f in sfields], '%s: field names differ' % table)
    check(len(records) == len(srows), '%s: %d records, source has %d' % (table, len(records), len(srows)))
    for r, (rec, row) in enumerate(zip(records, srows)):
        for (name, ftype, _, _, shift), got, want in zip(sfields, rec, row):
            expected = Decimal(want).scaleb(shift) if ftype == 'N' else want
            check(got == expected, '%s record %d %s: %s, source %s' % (table, r + 1, name, got, expected))
    return header, fields, records


def lookup(fields, records, field, nominal):
    """The value of `field` in the row with NOMMIN < nominal <= NOMMAX."""
    names = [f[0] for f in fields]
    i, lo, hi = names.index(field), names.index('NOMMIN'), names.index('NOMMAX')
    for rec in records:
        if rec[lo] < nominal <= rec[hi]:
            return rec[i]
    return None


def main():
    src_dir, ext_dir = sys.argv[1], sys.argv[2]
    iso = compare_with_source(src_dir, ext_dir, 'CTDOP0')
    _, iso_fields, iso_records = iso
    check(len(iso_fields) == 21 and iso_fields[2][0] == 'IT01' and iso_fields[20][0] == 'IT17',
          'CTDOP0: fields 3..21 are not IT01..IT17')
    published = [  # (grade, size mm, tolerance mm), GOST 25346-89 / ISO 286-1
        ('IT6', '80', '0.019'), ('IT9', '120', '0.087'), ('IT12', '400', '0.57'),
        ('IT7', '30', '0.021'), ('IT7', '30.01', '0.025'), ('IT14', '25', '0.52'),
        ('IT01', '2', '0.0003'), ('IT5', '10', '0.006'), ('IT8', '50', '0.039'),
        ('IT10', '500', '0.25'), ('IT11', '3150', '1.35'), ('IT13', '1000', '1.4'),
        ('IT16', '180', '2.5'), ('IT17', '3150', '21'), ('IT0', '6', '0.0006'),
    ]
    for grade, size, tol in published:
        got = lookup(iso_fields, iso_records, grade, Decimal(size))
        check(got == Decimal(tol), 'CTDOP0 %s at %s mm: %s, published %s' % (grade, size, got, tol))
    check(lookup(iso_fields, iso_records, 'IT7', Decimal('0')) is None, 'CTDOP0: a size of 0 finds a row')
    check(lookup(iso_fields, iso_records, 'IT7', Decimal('3150.01')) is None, 'CTDOP0: 3150.01 finds a row')

    for table in ('CKLTOS', 'CKLTWW'):
        header, fields, records = compare_with_source(src_dir, ext_dir, table)
        corr = None
        for line in header:
            pairs = re.findall(r'(\d+а?) = IT(\d+)', line)
            if len(pairs) == 11:
                corr = pairs
        check(corr is not None, '%s: no correspondence line in the header' % table)
        if corr is None:
            continue
        check([c for c, _ in corr] == ['1', '2', '2а', '3', '3а', '4', '5', '7', '8', '9', '10'],
              '%s: classes in the header out of order' % table)
        for k, (cls, grade) in enumerate(corr):
            for rec, iso_rec in zip(records, iso_records):
                check(rec[2 + k] == iso_rec[3 + int(grade)],
                      '%s class %s over %s: %s, IT%s gives %s' % (table, cls, rec[0], rec[2 + k], grade,
                                                                  iso_rec[3 + int(grade)]))

    _, nfields, nrecords = compare_with_source(src_dir, ext_dir, 'CTHOKRW')
    check(nfields[0][:2] == ('VIDPOV', 'C') and len(nfields) == 13, 'CTHOKRW: layout')
    for kind in ('SHAFT', 'HOLE', 'END'):
        rows = [r for r in nrecords if r[0] == kind]
        check(rows and rows[0][1] == 0 and rows[-1][2] >= Decimal('3150'), 'CTHOKRW %s: sizes not covered' % kind)
        for a, b in zip(rows, rows[1:]):
            check(a[2] == b[1], 'CTHOKRW %s: gap or overlap at %s' % (kind, a[2]))
        for r in rows:
            offsets = r[3:]
            check(all(x <= y for x, y in zip(offsets, offsets[1:])) and all(0 <= x <= 1 for x in offsets),
                  'CTHOKRW %s over %s: offsets not ascending within one step' % (kind, r[1]))

    if failures:
        for f in failures:
            print('FAIL:', f)
        return 1
    print('reference tables: all checks passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
