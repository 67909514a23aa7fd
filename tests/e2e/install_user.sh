#!/usr/bin/env bash
# The user's side of install_e2e.sh, run as an unprivileged user in a home of its own:
#   1. the installed program, started by its full path, opens the user's videos folder, which
#      holds a copy of the lister: "Traiter" (the size limit leaves it out), the limit unchecked,
#      "Quitter"; it ends, and its settings are in $XDG_CONFIG_HOME/vantor, made private;
#   2. started through the Exec line of the installed menu entry: it finds the unchecked limit
#      again, so that "Traiter" lists the lister; "Quitter";
#   3. under a file-size limit (prlimit, for the program only) smaller than its settings file:
#      the limit checked again and "Quitter": the error box, the program goes on, the file is as
#      it was and nothing is left beside it.
#   install_user.sh PREFIX DISPLAY
set -euo pipefail
stage=$1
export DISPLAY=$2
export XDG_CONFIG_HOME="$HOME/config"
unset QT_QPA_PLATFORM
settings="$XDG_CONFIG_HOME/vantor/vantor.ini"
# The videos folder as xdg-user-dirs names it, with a name that is not ASCII.
videos="$HOME/Vidéos"
mkdir -p "$XDG_CONFIG_HOME" "$videos"
# shellcheck disable=SC2016
echo 'XDG_VIDEOS_DIR="$HOME/Vidéos"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
cp "$stage/bin/vantor-liste" "$videos/"

pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ ! -f "$settings" ] || { echo "--- $settings" >&2; cat "$settings" >&2; }
    exit 1
}
# Copied beside this script by as_user.sh.
source "$VANTOR_E2E_WAIT_FOR"

window=
start() {
    "$@" >"$HOME/program.log" 2>&1 &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name 'V a n t o r' | head -n 1) ||
        { cat "$HOME/program.log" >&2; fail "no window from $*"; }
}
# Positions in the window: the size-limit box (524, 499), "Traiter" (617, 543; 92 x 40),
# "Quitter" (1503, 13; 90 x 25).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The program's message and error boxes bear its title, "Vantor".
box() { xdotool search --onlyvisible --name '^Vantor$' 2>/dev/null | head -n 1; }
has_box() { [ -n "$(box)" ]; }
close_box() {
    wait_for 300 has_box || fail "no message box"
    local b
    b=$(box)
    xdotool windowfocus --sync "$b" key --clearmodifiers Return
    gone() { ! has_box; }
    wait_for 100 gone || fail "the message box stays open"
}
ended() { [ ! -e "/proc/$pid" ] || grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat"; }
quit_and_end() {
    click 1548 25
    wait_for 300 ended || fail "the program still runs after \"Quitter\""
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
clipboard() { timeout 10 xclip -o -selection clipboard 2>/dev/null || true; }
# The bare-name column of the lister's line, a text cell or the formula of one.
lists_the_lister() { grep -Eq $'\t(=")?vantor-liste"?\t' <<<"$(clipboard)"; }

# 1. Started by its full path.
start "$stage/bin/vantor"
click 663 563
close_box
# Unchecked only after the run, so that no list of the first start names the lister.
click 531 507
quit_and_end
[ -f "$settings" ] || fail "no settings file in $XDG_CONFIG_HOME/vantor after \"Quitter\""
[ "$(stat -c %a "$XDG_CONFIG_HOME/vantor")" = 700 ] || fail "the settings folder is not private"
grep -qx "_rep_crt=$videos" "$settings" || fail "_rep_crt is not the user's videos folder"
grep -qx 'CheckBox_taille_limite_inf.checked=0' "$settings" || fail "the unchecked limit"

# 2. Through the menu entry.
exec_line=$(sed -n 's/^Exec=//p' "$stage/share/applications/org.vantor.Vantor.desktop")
[[ "$exec_line" != *%* ]] || fail "the Exec line takes arguments: $exec_line"
read -ra command <<<"$exec_line"
start "${command[@]}"
click 663 563
wait_for 300 lists_the_lister || fail "the run did not list the videos folder with the limit off"
close_box
quit_and_end
lists_the_lister || fail "the list left the clipboard with the program"
end_clipboard_keeper || fail "the clipboard keeper did not end"

# 3. Under a file-size limit smaller than the settings file.
printf '; %03000d\n' 0 >>"$settings"
cp "$settings" "$HOME/former.ini"
start prlimit --fsize=2048 -- "$stage/bin/vantor"
click 531 507  # a value that changes, so that "Quitter" has to write
click 1548 25
wait_for 300 has_box || fail "no error box when the settings file cannot be written"
kill -0 "$pid" || fail "the program ended under the file-size limit"
close_box
kill -0 "$pid" || fail "the program ended after the error box"
cmp -s "$settings" "$HOME/former.ini" || fail "the settings file changed under the limit"
left=$(find "$XDG_CONFIG_HOME/vantor" -mindepth 1 ! -name vantor.ini)
[ -z "$left" ] || fail "files left beside the settings: $left"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "PASS: the installed window as a user"
