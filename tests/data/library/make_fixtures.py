#!/usr/bin/env python3
"""Writes the record-file fixtures of the library tests.

The records are laid out here from the stored byte layout alone (packed little-endian, strings as
a length byte plus Windows-1252 characters), independently of the program's own record code, so
the tests catch a reader that drifts from the layout. Run from anywhere:

    python3 tests/data/library/make_fixtures.py
"""
import datetime
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
TEST_SIZE, GUN_SIZE, LOAD_SIZE = 40534, 205, 468


def put_str(buf, offset, width, text, fill=b" "):
    """A string[width] field: length byte, then the characters; the unused rest keeps `fill`."""
    data = text.encode("cp1252")[:width]
    buf[offset] = len(data)
    buf[offset + 1:offset + 1 + width] = (data + fill * width)[:width]


def days(y, mo, d, h=0, mi=0):
    """Date-time as days since 1899-12-30."""
    delta = datetime.datetime(y, mo, d, h, mi) - datetime.datetime(1899, 12, 30)
    return delta.days + delta.seconds / 86400.0


def gun(name, mfg="", caliber="", deleted=0, id_fill=b" "):
    b = bytearray(GUN_SIZE)
    put_str(b, 0, 10, "GunTNXB10", fill=id_fill)
    b[11] = deleted
    put_str(b, 12, 20, name)
    put_str(b, 33, 20, mfg)
    put_str(b, 54, 20, caliber)
    put_str(b, 75, 20, "")
    struct.pack_into("<dd", b, 96, 550.0, 0.31)
    return b


def load(name, style="", powder="", deleted=0):
    b = bytearray(LOAD_SIZE)
    put_str(b, 0, 10, "LoadTNXB10")
    b[11] = deleted
    put_str(b, 12, 20, name)
    put_str(b, 62, 20, style)
    put_str(b, 91, 20, powder)
    struct.pack_into("<d", b, 54, 147.0)
    return b


def test(name, group, shots=0, when=0.0, operator="", bay="", gun_name="", load_name="",
         edited=0, deleted=0):
    b = bytearray(TEST_SIZE)
    put_str(b, 0, 10, "TestTNXB10")
    b[11] = deleted
    put_str(b, 12, 30, name)
    struct.pack_into("<h", b, 43, group)
    put_str(b, 45, 20, operator)
    put_str(b, 66, 20, bay)
    struct.pack_into("<d", b, 159, when)
    struct.pack_into("<h", b, 167, shots)
    b[461] = edited
    b[563:563 + GUN_SIZE] = gun(gun_name)
    b[768:768 + LOAD_SIZE] = load(load_name)
    for i in range(shots):  # screen 1 times of the shots, channel 1
        struct.pack_into("<d", b, 14469 + 8 * i, 0.1 * (i + 1))
    return b


def write(name, records, tail=b""):
    with open(os.path.join(HERE, name), "wb") as f:
        for r in records:
            f.write(r)
        f.write(tail)


write("tests.tnx", [
    test("Range 3", 0, when=days(2023, 3, 15, 14, 30), operator="Jo", bay="Bay 2",
         gun_name="Heavy 50", load_name="Ball 33"),
    test("RANGE 3 ", 1, shots=3, when=days(2023, 3, 15, 15, 5), operator="Müller",
         gun_name="HEAVY 50", load_name="Ball 33", edited=1),
    test("Old", 2, shots=5, when=days(2022, 1, 2), deleted=7),
    test("Test €", 4, shots=1, when=days(2024, 2, 29, 23, 59), gun_name="Light 7",
         load_name="Ball \"80\""),
], tail=b"\xee" * 100)  # a trailing partial record, ignored

# A nine-character identifier with a stray byte after it; a deleted template in the middle.
write("guns.tnx", [
    gun("Heavy 50", "Acme Arms", ".50 BMG", id_fill=b"Z"),
    gun("Scrapped", "", "", deleted=7),
    gun("Light 7", "Test Works", "7.62x51"),
])
write("loads.tnx", [load("Ball 33", "FMJ", "WC860"), load("Ball \"80\"", "FMJ", "WC846")])
with open(os.path.join(HERE, "foreign.bin"), "wb") as f:
    f.write(b"This is a text file, not a record file.\n" * 3)
