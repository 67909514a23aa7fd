#!/usr/bin/env bash
# The window ended by a signal, as a desktop logging out or a closed terminal ends it, loses
# no list: SIGTERM, SIGINT or SIGHUP after "Traiter" end the program as its close box does (no
# settings written), and the clipboard keeper, started from the running image though the
# program file has been replaced, serves the list. The keeper leaves the program's folder and
# descriptors, offers the targets other programs ask for, outlives a program that stopped
# waiting for it, and run by hand says how to use it.
#   ending_e2e.sh PROGRAM LISTER PROBE SIGNAL
set -euo pipefail
program=$1
lister=$2
probe=$3
signal=$4

source "$(dirname "$0")/virtual_display.sh"
needs xvfb-run xdotool xclip pgrep iconv
on_virtual_display 1920x1080 "$0" "$@"
make_work

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
read_clipboard() { timeout 10 xclip -o -selection clipboard >"$work/clipboard" 2>/dev/null; }
holds_the_list() { read_clipboard && cmp -s "$work/expected" "$work/clipboard"; }
box() { xdotool search --onlyvisible --name '^Vantor$' 2>/dev/null | head -n 1; }
has_box() { [ -n "$(box)" ]; }
gone() { ! has_box; }
ended() { [ ! -e "/proc/$pid" ] || grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat"; }

# By hand: a usage line in French on standard error, status 2, nothing else.
by_hand() {
    local status=0
    "$program" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq 2 ] || fail "by hand ($*): status $status, not 2"
    [ ! -s "$work/out" ] || fail "by hand ($*): it printed on standard output"
    grep -qx 'usage : vantor --garde-presse-papier AFFICHAGE < texte .*' "$work/err" ||
        fail "by hand ($*): no usage line: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "by hand ($*): more than the usage line"
}
by_hand --garde-presse-papier
by_hand --garde-presse-papier ""
by_hand --garde-presse-papier "$DISPLAY" de-trop
by_hand --garde-presse-papier :4711  # no such display

# During start-up, while a box waits for the user (a settings file of 2 GiB is refused): the
# box closes, the program ends, and the file is left alone.
mkdir "$work/debut"
cp "$program" "$work/debut/vantor"
printf '[GENERAL]\n' >"$work/debut/vantor.ini"
truncate -s 2G "$work/debut/vantor.ini"
(QT_QPA_PLATFORM=xcb exec "$work/debut/vantor") &
pid=$!
wait_for 600 has_box || fail "no box for the settings file at start-up"
kill -"$signal" "$pid"
wait_for 300 ended || fail "SIG$signal during a start-up box does not end the program"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status after SIG$signal at start-up"
[ "$(stat -c %s "$work/debut/vantor.ini")" -eq $((2 << 30)) ] || fail "the settings file changed"

tree="$work/disque/films"
mkdir -p "$tree"
for name in $'\u00e9t\u00e9' $'a\u2028b' $'\u0436' plain; do
    truncate -s 12000000 "$tree/$name.mkv"
done
mkdir "$work/prog"
cp "$program" "$work/prog/vantor"
printf '[GENERAL]\n_rep_crt=%s\n' "$tree" >"$work/prog/vantor.ini"
"$lister" "$tree" >"$work/expected" 2>/dev/null

# A fifo whose reader waits until every writer has closed it: the program holds it open.
mkfifo "$work/fifo"
cat "$work/fifo" >/dev/null &
reader=$!
(cd "$work/disque" && QT_QPA_PLATFORM=xcb exec ../prog/vantor 7>"$work/fifo") &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'V a n t o r' | head -n 1)


# "Traiter" (617, 543; 92 x 40), then the summary box closed; SIGHUP comes while it is open, and
# closes it.
xdotool mousemove --window "$window" 663 563 click 1
wait_for 300 has_box || fail "no summary box after \"Traiter\""
holds_the_list || fail "the clipboard's rows are not the lister's"
if [ "$signal" != HUP ]; then
    xdotool windowfocus --sync "$(box)" key --clearmodifiers Return
    wait_for 100 gone || fail "the summary box stays open"
fi

# A package upgrade replaces the program file; the settings file goes, to see that none comes.
rm "$work/prog/vantor" "$work/prog/vantor.ini"
printf 'remplacé\n' >"$work/prog/vantor"
kill -"$signal" "$pid"
wait_for 300 ended || fail "the program still runs after SIG$signal"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status after SIG$signal"
[ ! -e "$work/prog/vantor.ini" ] || fail "SIG$signal wrote the settings"

keeper_runs || fail "no clipboard keeper after SIG$signal"
keeper=$(pgrep -f -- "--garde-presse-papier $DISPLAY\$" | head -n 1)
# A loaded machine may give the keeper more than the 3 s the program waits.
wait_for 100 holds_the_list || fail "the list left the clipboard with the program"
[ "$(readlink "/proc/$keeper/cwd")" = / ] || fail "the keeper keeps the folder $(readlink "/proc/$keeper/cwd")"
# Its standard descriptors on /dev/null, and its X connection.
held=$(for fd in "/proc/$keeper/fd/"*; do readlink "$fd" | sed 's/:.*//'; done | sort | tr '\n' ' ')
[ "$held" = "/dev/null /dev/null /dev/null socket " ] || fail "the keeper holds $held"
wait_for 100 eval '! kill -0 "$reader" 2>/dev/null' || fail "the fifo's reader still waits"

# What other programs ask for: STRING in Latin-1, "?" where it has no character; TIMESTAMP;
# several targets at once; COMPOUND_TEXT refused cleanly.
sed $'s/\u2028/?/g; s/\u0436/?/g' "$work/expected" | iconv -f UTF-8 -t ISO-8859-1 >"$work/latin1"
"$probe" STRING >"$work/string" || fail "STRING refused"
cmp -s "$work/latin1" "$work/string" || fail "STRING is not the list in Latin-1"
stamp=$("$probe" TIMESTAMP) || fail "TIMESTAMP refused"
[ "$stamp" -gt 0 ] || fail "TIMESTAMP is $stamp"
"$probe" TARGETS >/dev/null || fail "TARGETS refused"
if "$probe" COMPOUND_TEXT >/dev/null; then fail "COMPOUND_TEXT served"; fi
"$probe" MULTIPLE UTF8_STRING STRING COMPOUND_TEXT TIMESTAMP >"$work/multiple" ||
    fail "MULTIPLE refused"
printf 'UTF8_STRING: %s\nSTRING: %s\nCOMPOUND_TEXT: refusé\nTIMESTAMP: 4\n' \
    "$(wc -c <"$work/expected")" "$(wc -c <"$work/latin1")" | cmp -s - "$work/multiple" ||
    fail "MULTIPLE gave $(cat "$work/multiple")"
end_clipboard_keeper

# A keeper whose program stopped waiting before it took the clipboard is not harmed when it
# tells that it has: its answer goes to a pipe nobody reads any more.
exec 8> >(exit 0)
sleep 0.5
(printf 'gardé' | exec "$program" --garde-presse-papier "$DISPLAY" 3>&8) &
exec 8>&-
serves_it() { [ "$(timeout 10 xclip -o -selection clipboard 2>/dev/null)" = gardé ]; }
wait_for 100 serves_it || fail "the keeper by hand serves no text"
sleep 0.5
keeper_runs || fail "the keeper died when nobody read its answer"
serves_it || fail "the keeper by hand stopped serving its text"
end_clipboard_keeper
echo "PASS: SIG$signal ends the window with its list kept on the clipboard"
