#!/usr/bin/python3
"""Dumps a workbook as xlrd reads it, for the writer's round-trip tests.

One line per item; texts are UTF-8 in hex (prefixed "x" so an empty text still has a field),
numbers as float.hex() so that every bit of the double survives:
    sheet <index> x<name>
    width <column> <width in 1/256 characters>
    cell <row> <column> <xlrd ctype> <bold 0|1> <x<text hex> | number hex>
    end
xlrd's own warnings go to the same output, so a reader that complains breaks the test.
"""
import sys

import xlrd


def hexed(text):
    return "x" + text.encode("utf-8").hex()


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True, logfile=sys.stdout)
    for index, sheet in enumerate(book.sheets()):
        print("sheet", index, hexed(sheet.name))
        for column, info in sorted(sheet.colinfo_map.items()):
            print("width", column, info.width)
        for row in range(sheet.nrows):
            for column in range(sheet.ncols):
                cell = sheet.cell(row, column)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                font = book.font_list[book.xf_list[cell.xf_index].font_index]
                bold = 1 if font.weight == 700 else 0
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    value = hexed(cell.value)
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    value = float.hex(cell.value)
                else:
                    value = "-"
                print("cell", row, column, cell.ctype, bold, value)
    print("end")


if __name__ == "__main__":
    main(sys.argv[1])
