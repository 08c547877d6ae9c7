#!/usr/bin/python3
"""Compares an .xlsx workbook (read with openpyxl) with the .xls of the same group (read with
xlrd), sheet by sheet: names and order, every cell's value and type, bold, and column widths.
With --libreoffice the .xlsx is also converted to .xls by LibreOffice headless and that copy's
values compared, so an office program that is not ours opens it. Prints "same" or the first
differences."""
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl
import xlrd


def xls_sheets(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        cells = {}
        for row in range(sheet.nrows):
            for col in range(sheet.ncols):
                cell = sheet.cell(row, col)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                font = book.font_list[book.xf_list[cell.xf_index].font_index]
                value = None if cell.ctype == xlrd.XL_CELL_BLANK else cell.value
                cells[(row, col)] = (value, font.weight == 700)
        widths = {c: info.width for c, info in sheet.colinfo_map.items()}
        sheets.append((sheet.name, cells, widths))
    return sheets


def xlsx_sheets(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for ws in book.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is None and not cell.font.b:
                    continue
                value = cell.value
                if isinstance(value, int) and not isinstance(value, bool):
                    value = float(value)
                cells[(cell.row - 1, cell.column - 1)] = (value, bool(cell.font.b))
        widths = {}
        for letter, dim in ws.column_dimensions.items():
            if dim.width:
                widths[openpyxl.utils.column_index_from_string(letter) - 1] = dim.width
        sheets.append((ws.title, cells, widths))
    return sheets


def same(va, vb):
    """Cells agree; an empty text and no cell agree (the .xlsx stores no empty strings), and
    numbers agree to 16 significant digits, the most libxlsxwriter writes."""
    if va == vb:
        return True
    if va is None or vb is None:
        cell = va or vb
        return cell[0] in (None, "") and not cell[1]
    (a, bold_a), (b, bold_b) = va, vb
    if bold_a != bold_b:
        return False
    if a in (None, "") and b in (None, ""):
        return True
    if isinstance(a, float) and isinstance(b, float):
        return abs(a - b) <= 1e-15 * max(abs(a), abs(b))
    return False


def compare(xls, xlsx, check_format=True):
    problems = []
    if [s[0] for s in xls] != [s[0] for s in xlsx]:
        return ["sheets %r != %r" % ([s[0] for s in xls], [s[0] for s in xlsx])]
    for (name, a, wa), (_, b, wb) in zip(xls, xlsx):
        for key in sorted(set(a) | set(b)):
            va, vb = a.get(key), b.get(key)
            if not check_format:
                va = va and (va[0], False)
                vb = vb and (vb[0], False)
            if not same(va, vb):
                problems.append("%s %s: xls %r, xlsx %r" % (name, key, va, vb))
        if check_format:
            # .xls widths are 1/256 of a character of 7 pixels; openpyxl gives characters.
            for col in sorted(set(wa) | set(wb)):
                ca = wa.get(col, 0) / 256.0
                cb = wb.get(col, 0)
                if abs(ca - cb) > 1.0:
                    problems.append("%s column %d width: xls %.2f, xlsx %.2f" % (name, col, ca, cb))
    return problems


def main(args):
    libreoffice = "--libreoffice" in args
    args = [a for a in args if a != "--libreoffice"]
    xls_path, xlsx_path = args
    problems = compare(xls_sheets(xls_path), xlsx_sheets(xlsx_path))
    if libreoffice and not problems:
        work = tempfile.mkdtemp()
        try:
            env = dict(os.environ, HOME=work)
            subprocess.run(["soffice", "--headless", "--norestore", "--convert-to", "xls",
                            "--outdir", work, xlsx_path], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
            converted = os.path.join(work, os.path.splitext(os.path.basename(xlsx_path))[0] + ".xls")
            problems = ["libreoffice: " + p for p in
                        compare(xls_sheets(xls_path), xls_sheets(converted), check_format=False)]
        finally:
            shutil.rmtree(work, ignore_errors=True)
    print("same" if not problems else "\n".join(problems[:20]))
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
