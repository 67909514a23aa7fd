#!/usr/bin/env bash
# Pastes vantor-liste's list of a tree of risky names into headless LibreOffice Calc, with the
# defaults of a paste (the text import of the clipboard: tab, evaluated formulas, special numbers
# detected), once in a French and once in an English interface (with the English list, HYPERLINK),
# and checks that every cell B to G shows its own text as a text cell, that column H shows the
# entry's path, and that the URL Calc makes of each link (from its HTML export) opens the entry.
# Then a list with empty fields pasted over earlier ones: no old cell may stay in its rows.
#   libreoffice_paste.sh VANTOR_LISTE
# Exit status 77 (skipped) when LibreOffice Calc is missing.
set -euo pipefail
lister=$1
here=$(cd "$(dirname "$0")" && pwd)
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
    '#' '%20' '%41' '100%25' '#1' 'a#b' '#VALEUR!' '%' 'a b' 'x?y' '%C3%A9' '50%%'
)
folders=(01 12:30 1e3 VRAI '"cite"' '=A1' '2024-01-05' '-5' '#' '%20' '%41' '100%25' '#1')
tree="$work/arbre"
mkdir "$tree"
for n in "${names[@]}"; do : >"$tree/$n.mkv"; done
: >"$tree/sans extension"
: >"$tree/.mkv"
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
run_lister --cellules-simples >"$work/simple.txt"

# The profile of an interface: fr or en.
profile() {
    local ui=$1 sys profile="$work/profile-$1"
    if [ "$ui" = fr ]; then sys=fr-FR; else sys=en-US ui=en-US; fi
    [ -d "$profile" ] && return 0
    mkdir -p "$profile/user"
    cat >"$profile/user/registrymodifications.xcu" <<XCU
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Linguistic/General"><prop oor:name="UILocale" oor:op="fuse"><value>$ui</value></prop></item>
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>$sys</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Syntax"><prop oor:name="EnglishFunctionName" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
XCU
}

# Imports the list LIST (a .txt of the work folder) in interface UI and writes it as FORMAT (ods
# or html) beside it.
convert() {
    local ui=$1 list=$2 format=$3 locale
    if [ "$ui" = fr ]; then locale=fr_FR.UTF-8; else locale=C.UTF-8; fi
    profile "$ui"
    # Tab, ", UTF-8, from row 1, the locale's language, quotes not forced to text, special
    # numbers detected, formulas evaluated: what the text import of a paste starts with.
    LC_ALL=$locale LANG=$locale timeout 240 "$soffice" --headless --norestore --nologo \
        -env:UserInstallation="file://$work/profile-$ui" \
        --infilter="Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,,,,,true" \
        --convert-to "$format" --outdir "$(dirname "$list")" "$list" >>"$work/$ui.log" 2>&1 || true
    if [ ! -s "${list%.txt}.$format" ]; then
        echo "FAIL: LibreOffice did not convert $(basename "$list") to $format ($ui)" >&2
        cat "$work/$ui.log" >&2
        return 1
    fi
}

# The list in each interface's own spreadsheet language: HYPERLINK for the English one.
check() {
    local ui=$1 dir="$work/$1"
    mkdir -p "$dir"
    if [ "$ui" = fr ]; then run_lister >"$dir/liste.txt"; else run_lister --tableur anglais >"$dir/liste.txt"; fi
    convert "$ui" "$dir/liste.txt" ods && convert "$ui" "$dir/liste.txt" html &&
        python3 "$here/sheet_check.py" cells "$ui" "$dir/liste.ods" "$dir/liste.html" \
            "$work/simple.txt" "$tree"
}

# A list pasted over an earlier one of the same length, and over a longer one: no cell of the
# old list may stay in the new list's rows. Headless Calc has no clipboard to paste with, so the
# paste is played from the two imports by the rule of "Ignorer les cellules vides", ticked by
# default: where the import of the new list leaves a cell empty, the old cell stays. Rows beyond
# the new list are the user's to clear.
pasted_over() {
    local ui=$1 dir="$work/$1-collage" spreadsheet=() n
    mkdir -p "$dir"
    [ "$ui" = en ] && spreadsheet=(--tableur anglais)
    LC_ALL=fr_FR.UTF-8 "$lister" --sans-taille-min "${spreadsheet[@]}" "$work/nouveau" \
        >"$dir/nouveau.txt" 2>/dev/null
    LC_ALL=fr_FR.UTF-8 "$lister" --sans-taille-min --cellules-simples "${spreadsheet[@]}" \
        "$work/nouveau" >"$dir/nouveau-simple.txt" 2>/dev/null
    convert "$ui" "$dir/nouveau.txt" ods && convert "$ui" "$dir/nouveau.txt" html || return 1
    for n in meme-longueur plus-long; do
        LC_ALL=fr_FR.UTF-8 "$lister" --sans-taille-min "${spreadsheet[@]}" "$work/$n" \
            >"$dir/$n.txt" 2>/dev/null
        convert "$ui" "$dir/$n.txt" ods &&
            python3 "$here/sheet_check.py" paste "$ui" "$dir/$n.ods" "$dir/nouveau.ods" \
                "$dir/nouveau.html" "$dir/nouveau-simple.txt" 1 || return 1
    done
}

# The new list: a file that is only an extension (E empty), one without extension (F empty),
# and one whose columns pass 255 characters (the cut drops F and G). The old ones: as many rows,
# and more, every cell filled.
mkdir -p "$work/nouveau" "$work/meme-longueur/dossier" "$work/plus-long/dossier"
: >"$work/nouveau/.mkv"
: >"$work/nouveau/sans extension"
: >"$work/nouveau/film.mkv"
long=$(printf 'n%.0s' {1..200})
mkdir "$work/nouveau/$long"
: >"$work/nouveau/$long/$(printf 'f%.0s' {1..80}).mkv"
for i in 1 2 3 4; do : >"$work/meme-longueur/dossier/vieux-$i.avi"; done
for i in 1 2 3 4 5 6 7; do : >"$work/plus-long/dossier/vieux-$i.avi"; done

status=0
for ui in fr en; do
    check "$ui" || status=1
    pasted_over "$ui" || status=1
done
exit "$status"
