#!/usr/bin/env python3
"""What LibreOffice Calc made of vantor-liste's lists (tests/sheet/libreoffice_paste.sh).

  sheet_check.py cells UI LIST.ods LIST.html PLAIN.txt TREE
      Every cell B to G is a text cell showing the plain text of its column (PLAIN.txt, the same
      list written with --cellules-simples), the columns rebuild an entry of TREE, column H shows
      that path, and the URL of its link, the part before any "#" percent-decoded, is that path.
  sheet_check.py paste UI OLD.ods NEW.ods NEW.html NEWPLAIN.txt CUT
      The new list pasted over the old one, as Calc's paste does it with "Ignorer les cellules
      vides" ticked (its default): a cell that the new list leaves empty keeps the old one.
      Every cell A to H of the new rows must come from the new list, and the link of every row
      but the CUT rows that the 255-character cut shortened must open its entry.
"""
import html.parser
import os
import sys
import urllib.parse
import xml.etree.ElementTree as ET
import zipfile

NS = {'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
      'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
      'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0'}


def q(prefix, name):
    return '{%s}%s' % (NS[prefix], name)


def shown(cell):
    def walk(e):
        out = [e.text or '']
        for ch in e:
            if ch.tag == q('text', 's'):
                out.append(' ' * int(ch.get(q('text', 'c'), '1')))
            else:
                out.append(walk(ch))
            out.append(ch.tail or '')
        return ''.join(out)
    return '\n'.join(walk(p) for p in cell.findall('text:p', NS))


def empty(cell):
    """What a paste that skips empty cells passes over: no value, no text, no formula."""
    return (cell is None or (cell.get(q('table', 'formula')) is None
                             and cell.get(q('office', 'value-type')) is None and not shown(cell)))


def ods_rows(path):
    table = ET.fromstring(zipfile.ZipFile(path).read('content.xml')).find('.//table:table', NS)
    rows = []
    for row in table.findall('table:table-row', NS):
        cells = []
        for c in row.findall('table:table-cell', NS):
            cells += [c] * int(c.get(q('table', 'number-columns-repeated'), '1'))
        cells = (cells + [None] * 8)[:8]
        repeat = int(row.get(q('table', 'number-rows-repeated'), '1'))
        rows += [cells] * min(repeat, 10000)
    while rows and all(empty(c) for c in rows[-1]):
        rows.pop()
    return rows


class Links(html.parser.HTMLParser):
    """The rows of Calc's HTML export: each cell's text and the address of its first link."""

    def __init__(self):
        super().__init__()
        self.rows, self.cell = [], None

    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.rows.append([])
        elif tag == 'td' and self.rows:
            self.cell = {'text': '', 'href': None}
            self.rows[-1].append(self.cell)
        elif tag == 'a' and self.cell is not None and self.cell['href'] is None:
            self.cell['href'] = dict(attrs).get('href')

    def handle_endtag(self, tag):
        if tag == 'td':
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell['text'] += data


def html_rows(path):
    parser = Links()
    parser.feed(open(path, encoding='utf-8').read())
    return [r for r in parser.rows if r]


def target(html_path, href):
    """The file a link's URL designates: the part before any "#", percent-decoded, resolved
    against the page. The export writes "?" and blanks as they are: they belong to the path."""
    url = href.split('#', 1)[0]
    if url.startswith('file://'):
        url = url[len('file://'):]
        if not url.startswith('/'):
            url = url[url.find('/'):] if '/' in url else '/'  # a host name, "localhost"
    elif '://' in url or url.startswith('mailto:'):
        return None
    path = urllib.parse.unquote(url)
    if not path.startswith('/'):
        path = os.path.join(os.path.dirname(os.path.abspath(html_path)), path)
    return os.path.normpath(path) if '/../' in path or '/./' in path else path


def plain_lines(path):
    text = open(path, encoding='utf-8', newline='').read()
    return [line.split('\t') for line in text.split('\r\n') if line]


def path_of(fields):
    return fields[1] + fields[2] + fields[3] + '/' + fields[4] + fields[5]


def check_link(faults, row, link_row, html_path, path):
    cell = link_row[7] if len(link_row) > 7 else None
    if cell is None or cell['href'] is None:
        faults.append('row %s: no link in H' % row)
        return
    opened = target(html_path, cell['href'])
    if opened != path:
        faults.append('row %s: the link %r opens %r, not %r' % (row, cell['href'], opened, path))


def cells(ui, ods, html_path, simple, tree):
    faults = []
    rows, links, expected = ods_rows(ods), html_rows(html_path), plain_lines(simple)
    if not len(rows) == len(links) == len(expected):
        faults.append('%d rows pasted, %d in the HTML, %d lines listed'
                      % (len(rows), len(links), len(expected)))
    for cells_, link_row, want in zip(rows, links, expected):
        path = path_of(want)
        if not os.path.lexists(path) or not path.startswith(tree + '/'):
            faults.append('the columns rebuild no entry of the tree: %r' % path)
        for col in range(1, 7):
            c = cells_[col]
            text = shown(c) if c is not None else ''
            kind = c.get(q('office', 'value-type')) if c is not None else None
            if text != want[col] or (want[col] and kind != 'string'):
                faults.append('row %s, cell %s: %r (%s) for %r'
                              % (want[0], 'ABCDEFGH'[col], text, kind, want[col]))
        c = cells_[7]
        text = shown(c) if c is not None else ''
        if text != path or c is None or c.get(q('table', 'formula')) is None:
            faults.append('row %s, H shows %r for %r' % (want[0], text, path))
        check_link(faults, want[0], link_row, html_path, path)
    report(faults, ui, '%d rows and their links checked' % len(rows))


def paste(ui, old_ods, new_ods, new_html, new_plain, cut):
    faults = []
    old, new = ods_rows(old_ods), ods_rows(new_ods)
    links, expected = html_rows(new_html), plain_lines(new_plain)
    if len(new) != len(expected) or len(links) != len(expected):
        faults.append('%d rows in the new list, %d in its HTML, %d lines listed'
                      % (len(new), len(links), len(expected)))
    if len(old) < len(new):
        faults.append('the old list (%d rows) is shorter than the new one (%d)'
                      % (len(old), len(new)))
    whole = 0
    for i, (old_row, new_row, want) in enumerate(zip(old, new, expected)):
        for col in range(8):
            if empty(new_row[col]) and not empty(old_row[col]):
                faults.append('row %d, cell %s: the old %r stays under the new list'
                              % (i + 1, 'ABCDEFGH'[col], shown(old_row[col])))
        path = path_of(want)
        if os.path.lexists(path):
            whole += 1
            check_link(faults, want[0], links[i], new_html, path)
    if whole != len(expected) - int(cut):
        faults.append('%d rows rebuild their entry, %d expected' % (whole, len(expected) - int(cut)))
    report(faults, ui, 'a list of %d rows pasted over one of %d' % (len(new), len(old)))


def report(faults, ui, what):
    for f in faults:
        print('FAIL (%s interface): %s' % (ui, f), file=sys.stderr)
    print('%s interface: %s' % (ui, what))
    if faults:
        sys.exit(1)


if __name__ == '__main__':
    {'cells': cells, 'paste': paste}[sys.argv[1]](*sys.argv[2:])
