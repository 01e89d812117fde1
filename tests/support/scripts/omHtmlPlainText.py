"""The plain text of an HTML page read from standard input.

Line breaks (<br>) become new lines, every other tag is dropped and the
character references are undone.
"""
import html
import re
import sys

text = re.sub('<br>', '\n', sys.stdin.read())
print(html.unescape(re.sub('<[^>]*>', '', text)))
