#!/usr/bin/env bash
# The real program on a virtual X display without a clipboard manager: "Traiter" over names
# that a text widget would split or change, and one that is not UTF-8, puts on the clipboard
# exactly the rows that vantor-liste prints; after "Quitter" the list is still on the clipboard,
# served by the program's keeper, which ends once another program takes the clipboard.
#   clipboard_e2e.sh PROGRAM LISTER
set -euo pipefail
program=$1
lister=$2

source "$(dirname "$0")/virtual_display.sh"
needs xvfb-run xdotool xclip pgrep
on_virtual_display 1920x1080 "$0" "$@"
make_work

tree="$work/arbre"
mkdir -p "$tree/sous"$'\u2028'"dossier"
for name in $'a\u2028b' $'c\u0085d' $'e\u2029f' $'\xE9t\xE9' $'g\u00A0h' 007 '"cite"'; do
    truncate -s 12000000 "$tree/$name.mkv"
done
truncate -s 12000000 "$tree/sous"$'\u2028'"dossier/"$'\x01'"x.mkv"
mkdir "$work/prog"
cp "$program" "$work/prog/vantor"
printf '[GENERAL]\n_rep_crt=%s\n' "$tree" >"$work/prog/vantor.ini"
"$lister" "$tree" >"$work/expected" 2>/dev/null

(cd "$work" && QT_QPA_PLATFORM=xcb exec ./prog/vantor) &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'V a n t o r' | head -n 1)

read_clipboard() { timeout 10 xclip -o -selection clipboard >"$work/clipboard" 2>/dev/null; }
holds_the_list() { read_clipboard && cmp -s "$work/expected" "$work/clipboard"; }
box() { xdotool search --onlyvisible --name '^Vantor$' 2>/dev/null | head -n 1; }
has_box() { [ -n "$(box)" ]; }
fail() {
    echo "FAIL: $*" >&2
    diff <(cat -A "$work/expected") <(cat -A "$work/clipboard") >&2 || true
    exit 1
}

# "Traiter" (617, 543; 92 x 40), then the summary box closed; "Quitter" (620, 720; 92 x 25).
xdotool mousemove --window "$window" 663 563 click 1
wait_for 300 has_box || fail "no summary box after \"Traiter\""
holds_the_list || fail "the clipboard's rows are not the lister's"
[ "$(grep -c $'\r$' "$work/clipboard")" -eq 8 ] || fail "not 8 rows on the clipboard"
xdotool windowfocus --sync "$(box)" key --clearmodifiers Return
gone() { ! has_box; }
wait_for 100 gone || fail "the summary box stays open"
xdotool mousemove --window "$window" 666 732 click 1
ended() { [ ! -e "/proc/$pid" ] || grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat"; }
wait_for 300 ended || fail "the program still runs after \"Quitter\""
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# The program is gone; its list is not.
keeper_runs || fail "no clipboard keeper after \"Quitter\""
holds_the_list || fail "the list left the clipboard with the program"
end_clipboard_keeper
echo "PASS: the list outlives the program on the clipboard"
