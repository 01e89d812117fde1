"""The merged cells of a workbook's first sheet.

Usage: omXlsxMerged.py <workbook>. Prints a JSON object whose "merged" is a
list of [range, value, horizontal alignment] for every merged range, the
value and alignment those of its first cell as openpyxl reads them.
"""
import json
import sys

import openpyxl

ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
merged = []
for r in ws.merged_cells.ranges:
    first = ws.cell(row=r.min_row, column=r.min_col)
    merged.append([r.coord, first.value, first.alignment.horizontal])
print(json.dumps({'merged': merged}, default=str))
