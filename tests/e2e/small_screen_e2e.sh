#!/usr/bin/env bash
# The window on screens smaller than it, and on a large one at scale factor 2, under Xvfb with no
# window manager: where it opens, a "Quitter" that only scrolling brings into view clicked, no
# warning about XDG_RUNTIME_DIR, and a picture of the screen just after start-up, written to
# OUTDIR/screenshot-CASE.png.
#   small_screen_e2e.sh PROGRAM GRABBER OUTDIR 1366x768|1920x1080-scale2|3840x2160-scale2
set -euo pipefail
program=$1
grabber=$2
outdir=$3
case=$4

screen=${case%%-*}
scale=1
[[ "$case" != *-scale2 ]] || scale=2
source "$(dirname "$0")/virtual_display.sh"
needs xvfb-run xdotool
on_virtual_display "$screen" "$0" "$@"
make_work
fail() {
    echo "FAIL ($case): $*" >&2
    exit 1
}

mkdir -p "$work/prog" "$work/arbre" "$outdir"
cp "$program" "$work/prog/vantor"
printf '[GENERAL]\n_rep_crt=%s\n' "$work/arbre" >"$work/prog/vantor.ini"
(cd "$work" && env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
    ./prog/vantor 2>"$work/stderr") &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'V a n t o r' | head -n 1)

# The screen in the window's own pixels; the design's frame is 1623 x 789 around a client area
# of 1607 x 750, and with no window manager there is no frame.
width=${screen%x*}
height=${screen#*x}
room_w=$((width / scale))
room_h=$((height / scale))
if [ "$room_w" -ge 1623 ] && [ "$room_h" -ge 789 ]; then
    fits=1
    expected="$(((room_w - 1623) / 2 * scale)) $(((room_h - 789) / 2 * scale)) \
$((1607 * scale)) $((750 * scale))"
else
    fits=0
    expected="0 0 $width $height"
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
got="$X $Y $WIDTH $HEIGHT"
[ "$got" = "$(echo $expected)" ] || fail "the window is at $got (left top width height), not $expected"

# A point of the window's grey between the current directory's panel and the drive list tells
# that the window has been painted.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$grabber" "$outdir/screenshot-$case.png" \
    $((X + 150 * scale)) $((Y + 104 * scale)) d6d6d6 || fail "no picture of the painted window"

# Positions in the window's pixels: "Quitter" (620, 720; 92 x 25) at the bottom of the commands,
# its twin (1503, 13; 90 x 25) at the top right.
at() {
    local x=$1 y=$2
    shift 2
    xdotool mousemove --window "$window" $((x * scale)) $((y * scale)) "$@"
}
if [ "$fits" = 1 ]; then
    at 666 732 click 1
elif [ "$case" = 1366x768 ]; then
    # Too narrow only, by 241 pixels: the wheel over the horizontal scroll bar at the bottom
    # brings the right edge into view, and the top right "Quitter" with it.
    at 683 764 click --repeat 20 5
    at $((1548 - (1607 - room_w))) 25 click 1
else
    # Too narrow and too short: the wheel over the vertical scroll bar at the right brings the
    # bottom into view, which ends 750 - 540 pixels, plus the horizontal bar's, further up.
    at $((room_w - 4)) $((room_h / 2)) click --repeat 20 5
    at 666 $((732 - (750 - room_h) - 16)) click 1
fi
ended() { [ ! -e "/proc/$pid" ] || grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat"; }
wait_for 300 ended || fail "\"Quitter\" was not reached: the program still runs"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { cat "$work/stderr" >&2; fail "the program ended with status $status"; }
grep -q '^CheckBox_taille_limite_inf.checked=1' "$work/prog/vantor.ini" ||
    fail "the settings were not written"
if grep -q XDG_RUNTIME_DIR "$work/stderr"; then
    cat "$work/stderr" >&2
    fail "Qt warned about XDG_RUNTIME_DIR"
fi
echo "PASS: $case, window at $got"
