#!/usr/bin/python3
"""Reads a CSV file with Python's csv module, as an analysis script would, and prints its rows as
JSON (a list of lists of strings). The file must be UTF-8 without a byte-order mark and end its
lines with LF alone; anything else is reported instead of rows."""
import csv
import json
import sys


def main(path):
    with open(path, "rb") as f:
        raw = f.read()
    if raw.startswith(b"\xef\xbb\xbf"):
        print("byte-order mark")
        return 1
    if b"\r" in raw.replace(b'"\r', b"").replace(b'\r"', b""):
        print("CR in a line end")
        return 1
    text = raw.decode("utf-8")
    rows = list(csv.reader(text.splitlines(keepends=True), strict=True))
    print(json.dumps(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
