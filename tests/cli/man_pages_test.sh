#!/usr/bin/env bash
# The two man pages as man shows them at 80 columns: no warning from groff, no line wider than
# the terminal, the standard sections in order, a date, and every option of each program's
# --help described.
#   man_pages_test.sh PAGES_FOLDER LISTER WINDOW_PROGRAM
set -uo pipefail
pages=$1
lister=$2
window=$3
export LC_ALL=C.UTF-8 MANWIDTH=80
command -v man >/dev/null || { echo "skipped: man is not installed"; exit 77; }
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

sections=(NOM SYNOPSIS DESCRIPTION OPTIONS "STATUT DE SORTIE" ENVIRONNEMENT FICHIERS EXEMPLES
    "VOIR AUSSI")
for page in vantor-liste vantor; do
    source=$pages/$page.1
    [ -f "$source" ] || { fail "$source is missing"; continue; }
    warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$source" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
    shown=$(man -l "$source" 2>/dev/null | col -b -x)
    wide=$(python3 -c '
import sys
for n, line in enumerate(sys.stdin.read().splitlines(), 1):
    if len(line) > 80:
        print(n, len(line), line)
' <<<"$shown")
    [ -z "$wide" ] || fail "$page.1 is wider than 80 columns: $wide"
    heads=$(grep -E '^[A-Z]' <<<"$shown" | sed '1d;$d' | paste -sd '|')
    expected=$(printf '%s\n' "${sections[@]}" | paste -sd '|')
    [ "$heads" = "$expected" ] || fail "$page.1 sections: $heads"
    date=$(sed -n 's/^\.TH [^ ]* 1 "\([^"]*\)".*/\1/p' "$source")
    [[ "$date" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || fail "$page.1 has no date: $date"
    # Every option of --help, as man shows it (groff's hyphens are plain ones at man's width).
    program=$lister
    [ "$page" = vantor ] && program=$window
    for option in $(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help |
        grep -oE '^ +(-h, )?--[a-z0-9-]+' | grep -oE -- '--[a-z0-9-]+'); do
        grep -qE -- "(^| )$option( |,|$)" <<<"$shown" || fail "$page.1 does not describe $option"
    done
done
[ "$failed" -eq 0 ] && echo "PASS: the man pages"
exit "$failed"
