"""A sample archive written to standard output.

A deflated and a stored entry around docProps/app.xml, the entry a test
edits. Written to a pipe, so that each entry's sizes follow its data
(archives written to files have them in the headers).
"""
import sys
import zipfile

with zipfile.ZipFile(sys.stdout.buffer, 'w') as z:
    z.writestr('first.xml', 'a' * 5000, zipfile.ZIP_DEFLATED)
    z.writestr('docProps/app.xml', '<Application>Library</Application>' * 40, zipfile.ZIP_DEFLATED)
    z.writestr('stored.txt', 'kept as it is', zipfile.ZIP_STORED)
