"""The entries of an archive as Python's zipfile reads them.

Usage: omZipEntries.py <archive>. Prints a JSON list: the name of the first
entry that fails its size or checksum check (null when all pass), then the
text of every entry in order.
"""
import json
import sys
import zipfile

z = zipfile.ZipFile(sys.argv[1])
print(json.dumps([z.testzip()] + [z.read(n).decode() for n in z.namelist()]))
