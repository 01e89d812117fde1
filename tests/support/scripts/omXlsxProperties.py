"""What a workbook says about itself.

Usage: omXlsxProperties.py <workbook>. Prints a JSON list: "damaged" first
when an entry of the archive fails its check, then the application named in
docProps/app.xml, then author, title and subject as openpyxl reads them.
"""
import json
import re
import sys
import zipfile

import openpyxl

z = zipfile.ZipFile(sys.argv[1])
bad = ['damaged'] if z.testzip() else []
app = re.search('<Application>(.*)</Application>', z.read('docProps/app.xml').decode()).group(1)
p = openpyxl.load_workbook(sys.argv[1]).properties
print(json.dumps(bad + [app, p.creator, p.title, p.subject]))
