"""The width of the column of every date cell of a workbook's first sheet.

Usage: omXlsxDateColumns.py <workbook>. Prints a JSON list of [cell, number
format, column width] for every cell that openpyxl reads as a date, the
width as a spreadsheet takes it (8.43 characters where the column sets none).
"""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter

ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = []
for row in ws.iter_rows():
    for c in row:
        if isinstance(c.value, (datetime.date, datetime.datetime)):
            dim = ws.column_dimensions.get(get_column_letter(c.column))
            width = dim.width if dim is not None and dim.customWidth else 8.43
            out.append([c.coordinate, c.number_format, width])
print(json.dumps(out))
