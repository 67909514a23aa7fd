#!/usr/bin/env bash
# Pastes vantor-liste's list of a tree of risky names into headless LibreOffice Calc, with the
# defaults of a paste (the text import of the clipboard: tab, evaluated formulas, special numbers
# detected), once in a French and once in an English interface, and checks that every cell B to
# G shows its own text as a text cell, and that every link (column H, French interface) gives
# the exact path of its entry.
#   libreoffice_paste.sh VANTOR_LISTE
# Exit status 77 (skipped) when LibreOffice Calc is missing.
set -euo pipefail
lister=$1
soffice=$(command -v soffice || true)
if [ -z "$soffice" ]; then
    echo "SKIP: LibreOffice Calc is not installed (libreoffice-calc-nogui)" >&2
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-calc.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Names that a paste reads as something else than their text; each is a file "NAME.mkv", and
# the marked ones also a folder holding a file. The case table of docs/robustness.md.
names=(
    007 0123 1e3 1E-5 '1 000' '12 345,6' '1.234.567' 1,5 1.5 3,14159 '(5)' 5- -5 +5
    01-02-2003 2024-01-05 '01 02 2003' '2024.01.05' '5 mars' 'mars 2020' 'janv-20' 'Jan 5'
    '5 janvier 2020' 12:30 '12:30:45' '1:2' 50% '50 %' '€5' '5 €' '$5' '5$' VRAI FAUX TRUE
    false '"Guillemets"' '"' 'a"b' "'apostrophe" '=1+1' '+1' '@x' '-x'
    '"=LIEN.HYPERTEXTE(""https:exemple.org"";""film"")"' '=HYPERLINK("https:x")'
    ' espace' 'espace ' 'fin.' '#NOM?' '#REF!' '1 %' '0x1F' '١٢'
)
folders=(01 12:30 1e3 VRAI '"cite"' '=A1' '2024-01-05' '-5')
tree="$work/arbre"
mkdir "$tree"
for n in "${names[@]}"; do : >"$tree/$n.mkv"; done
: >"$tree/sans extension"
: >"$tree/film.5" >"$tree/film.01" >"$tree/film.1e3"
truncate -s 1228800000 "$tree/1,2 Go.mkv"
for d in "${folders[@]}"; do
    mkdir "$tree/$d"
    : >"$tree/$d/$d.mkv"
done

# The same list as plain cells gives each cell's own text; the fields rebuild the path.
run_lister() {
    LC_ALL=fr_FR.UTF-8 "$lister" --type tous --sans-taille-min --sans-extensions-exclues \
        --sans-fichiers-acceptes "$@" "$tree" 2>/dev/null
}
run_lister >"$work/liste.txt"
run_lister --cellules-simples >"$work/simple.txt"

check() {  # interface: fr or en
    local ui=$1 locale profile="$work/profile-$1"
    if [ "$ui" = fr ]; then locale=fr_FR.UTF-8 sys=fr-FR; else locale=C.UTF-8 sys=en-US ui=en-US; fi
    mkdir -p "$profile/user"
    cat >"$profile/user/registrymodifications.xcu" <<XCU
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Linguistic/General"><prop oor:name="UILocale" oor:op="fuse"><value>$ui</value></prop></item>
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>$sys</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Syntax"><prop oor:name="EnglishFunctionName" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
XCU
    mkdir -p "$work/$1"
    cp "$work/liste.txt" "$work/$1/liste.txt"
    # Tab, ", UTF-8, from row 1, the locale's language, quotes not forced to text, special
    # numbers detected, formulas evaluated: what the text import of a paste starts with.
    LC_ALL=$locale LANG=$locale timeout 240 "$soffice" --headless --norestore --nologo \
        -env:UserInstallation="file://$profile" \
        --infilter="Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,,,,,true" \
        --convert-to ods --outdir "$work/$1" "$work/$1/liste.txt" >"$work/$1.log" 2>&1 || true
    if [ ! -s "$work/$1/liste.ods" ]; then
        echo "FAIL: LibreOffice did not convert the list ($1)" >&2
        cat "$work/$1.log" >&2
        return 1
    fi
    python3 - "$work/$1/liste.ods" "$work/simple.txt" "$1" "$tree" <<'PY'
import os, sys, zipfile, xml.etree.ElementTree as ET

ods, simple, ui, tree = sys.argv[1:]
NS = {'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',
      'office': 'urn:oasis:names:tc:opendocument:xmlns:office:1.0',
      'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0'}
q = lambda p, n: '{%s}%s' % (NS[p], n)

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

rows = []
table = ET.fromstring(zipfile.ZipFile(ods).read('content.xml')).find('.//table:table', NS)
for row in table.findall('table:table-row', NS):
    cells = []
    for c in row.findall('table:table-cell', NS):
        cells += [c] * int(c.get(q('table', 'number-columns-repeated'), '1'))
    if any(shown(c) for c in cells):
        rows.append(cells[:8])

expected = [l.split('\t') for l in open(simple, encoding='utf-8', newline='').read().split('\r\n') if l]
faults = []
if len(rows) != len(expected):
    faults.append('%d rows pasted, %d lines listed' % (len(rows), len(expected)))
for cells, want in zip(rows, expected):
    path = want[1] + want[2] + want[3] + '/' + want[4] + want[5]
    if not os.path.lexists(path) or not path.startswith(tree + '/'):
        faults.append('the columns rebuild no entry of the tree: %r' % path)
    for col in range(1, 7):
        c = cells[col] if col < len(cells) else None
        text = shown(c) if c is not None else ''
        kind = c.get(q('office', 'value-type')) if c is not None else None
        if text != want[col] or (want[col] and kind != 'string'):
            faults.append('row %s, cell %s: %r (%s) for %r'
                          % (want[0], 'ABCDEFGH'[col], text, kind, want[col]))
    if ui == 'fr':
        c = cells[7] if len(cells) > 7 else None
        text = shown(c) if c is not None else ''
        if text != path or c.get(q('table', 'formula')) is None:
            faults.append('row %s, link: %r for %r' % (want[0], text, path))
for f in faults:
    print('FAIL (%s interface): %s' % (ui, f), file=sys.stderr)
print('%s interface: %d rows checked' % (ui, len(rows)))
sys.exit(1 if faults else 0)
PY
}

status=0
check fr || status=1
check en || status=1
exit "$status"
