"""The page blocks and texts of a web page as Python's HTML parser reads them.

Usage: omHtmlPages.py <page>. Prints {"pages": <page blocks>, "texts": [...]}
where a page block is a <div class="page"> and the texts are those of the
<div class="t"> text blocks, in order.
"""
import json
import sys
from html.parser import HTMLParser


class P(HTMLParser):
    def __init__(self):
        super().__init__()
        self.pages = 0
        self.texts = []
        self.inText = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'div' and a.get('class') == 'page':
            self.pages += 1
        self.inText = tag == 'div' and a.get('class') == 't'

    def handle_data(self, data):
        if self.inText:
            self.texts.append(data)

    def handle_endtag(self, tag):
        self.inText = False


p = P()
p.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps({'pages': p.pages, 'texts': p.texts}))
