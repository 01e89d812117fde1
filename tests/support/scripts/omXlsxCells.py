"""The cells of a workbook's first sheet as openpyxl reads them.

Usage: omXlsxCells.py <workbook>. Prints a JSON list: first [sheet title],
then one [row, column, type, value, bold] per cell that holds a value, date
times in ISO form.
"""
import datetime
import json
import sys

import openpyxl

ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = [[ws.title]]
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        v = c.value
        t = type(v).__name__
        if isinstance(v, datetime.datetime):
            v = v.isoformat()
        out.append([c.row, c.column, t, v, bool(c.font.b)])
print(json.dumps(out))
