"""The pictures of a workbook's first sheet, read from its archive.

Usage: omXlsxPictures.py <workbook>. Prints a JSON list of [column, row,
last row, width, height, picture] for every picture the sheet's drawing
anchors: the 0-based column and row of its top-left cell and the row its
bottom reaches into, its size in EMU (914400 an inch) and the picture file's
bytes in base64.
"""
import base64
import json
import posixpath
import re
import sys
import zipfile

z = zipfile.ZipFile(sys.argv[1])
names = z.namelist()
out = []
if 'xl/drawings/drawing1.xml' in names:
    drawing = z.read('xl/drawings/drawing1.xml').decode()
    rels = z.read('xl/drawings/_rels/drawing1.xml.rels').decode()
    targets = dict(re.findall(r'Id="([^"]+)"[^>]*Target="([^"]+)"', rels))
    for anchor in re.findall(r'<xdr:twoCellAnchor.*?</xdr:twoCellAnchor>', drawing, re.S):
        col = int(re.search(r'<xdr:from><xdr:col>(\d+)</xdr:col>', anchor).group(1))
        row = int(re.search(r'<xdr:from>.*?<xdr:row>(\d+)</xdr:row>', anchor, re.S).group(1))
        last = int(re.search(r'<xdr:to>.*?<xdr:row>(\d+)</xdr:row>', anchor, re.S).group(1))
        cx, cy = re.search(r'<a:ext cx="(\d+)" cy="(\d+)"', anchor).groups()
        embed = re.search(r'r:embed="([^"]+)"', anchor).group(1)
        media = posixpath.normpath(posixpath.join('xl/drawings', targets[embed]))
        out.append([col, row, last, int(cx), int(cy), base64.b64encode(z.read(media)).decode()])
print(json.dumps(out))
