#!/usr/bin/env bash
# The window on a screen smaller than it, under a window manager (openbox) that frames it only
# once it is shown: the window is fitted again then, so that its frame, title bar included, fills
# the screen rather than running off its bottom and right.
#   framed_screen_e2e.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/virtual_display.sh"
needs xvfb-run xdotool xprop xwininfo openbox
on_virtual_display 1366x768 "$0" "$@"
make_work
wm=
trap 'cleanup; [ -z "$wm" ] || kill "$wm" 2>/dev/null || true' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

openbox --startup "touch $work/wm-started" >"$work/openbox.log" 2>&1 &
wm=$!
wm_started() { [ -e "$work/wm-started" ]; }
wait_for 300 wm_started || fail "openbox did not start: $(cat "$work/openbox.log")"

mkdir -p "$work/prog" "$work/arbre"
cp "$program" "$work/prog/vantor"
printf '[GENERAL]\n_rep_crt=%s\n' "$work/arbre" >"$work/prog/vantor.ini"
(cd "$work" && QT_QPA_PLATFORM=xcb ./prog/vantor 2>"$work/stderr") &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'V a n t o r' | head -n 1)

# The frame's edges around the window, from the window manager; the window's place and size
# within the screen, its frame added. xwininfo gives the place on the screen, where xdotool adds
# the frame's offset once more.
fitted() {
    local extents info
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    [[ $extents == *=* ]] || return 1
    IFS=', ' read -r left right top bottom <<<"${extents#*= }"
    info=$(xwininfo -id "$window") || return 1
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    got="$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
    [ "$got" = "0 0 1366 768" ]
}
wait_for 300 fitted || fail "the framed window is at ${got:-?} (left top width height), not 0 0 1366 768"
[ "$top" -gt 0 ] || fail "openbox drew no title bar: nothing was fitted again"
echo "PASS: frame of $left $right $top $bottom (left right top bottom), window at $x $y $w $h"
