"""The style of every text block of a web page as a browser reads it.

Usage: omHtmlTextStyles.py <page>. Prints a JSON list with one
[text, declaration names, font family] per <div class="t"> text block: the
declarations are split where CSS splits them (outside quoted strings), and
the font family has its quotes and CSS escapes undone (null when none).
"""
import json
import re
import sys
from html.parser import HTMLParser


def declarations(style):
    out, cur, quote, i = [], '', None, 0
    while i < len(style):
        c = style[i]
        if c == '\\':
            cur += style[i:i + 2]
            i += 2
            continue
        if quote and c == quote:
            quote = None
        elif not quote and c in '"\'':
            quote = c
        elif not quote and c == ';':
            out.append(cur)
            cur = ''
            i += 1
            continue
        cur += c
        i += 1
    return [d.split(':', 1) for d in out + [cur] if d.strip()]


def unescape(value):
    def one(m):
        e = m.group(1)
        return chr(int(e, 16)) if re.fullmatch('[0-9a-fA-F]+ ?', e) else e
    return re.sub(r'\\([0-9a-fA-F]{1,6} ?|.)', one, value.strip()[1:-1], flags=re.S)


class P(HTMLParser):
    def __init__(self):
        super().__init__()
        self.blocks = []
        self.style = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        self.style = a.get('style') if tag == 'div' and a.get('class') == 't' else None

    def handle_data(self, data):
        if self.style is None:
            return
        d = declarations(self.style)
        family = [unescape(v) for k, v in d if k.strip() == 'font-family']
        self.blocks.append([data, [k.strip() for k, v in d], family[0] if family else None])

    def handle_endtag(self, tag):
        self.style = None


p = P()
p.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps(p.blocks))
