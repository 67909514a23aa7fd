#!/usr/bin/env bash
# The program's icon reaches the X server at every size, for the window once it is shown and for
# a box that start-up shows before the window (a settings file too large to be read).
#   icon_e2e.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/virtual_display.sh"
needs xvfb-run xdotool xprop python3
on_virtual_display 1280x1024 "$0" "$@"
make_work
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expected="16 24 32 48 64 96 128 144"
# The sizes in a window's _NET_WM_ICON: each picture is its width, its height, then its pixels.
icon_sizes() {
    xprop -id "$1" -notype 32c _NET_WM_ICON 2>/dev/null | python3 -c '
import sys
text = sys.stdin.read()
if "=" not in text:
    sys.exit()
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
sizes, i = [], 0
while i + 1 < len(values):
    w, h = values[i], values[i + 1]
    sizes.append(str(w) if w == h else f"{w}x{h}")
    i += 2 + w * h
print(" ".join(sizes))'
}
has_icon() { [ "$(icon_sizes "$1")" = "$expected" ]; }
box() { xdotool search --onlyvisible --pid "$pid" --name '^Vantor$' 2>/dev/null | head -n 1; }
box_shown() { [ -n "$(box)" ]; }

mkdir -p "$work/prog" "$work/arbre"
cp "$program" "$work/prog/vantor"
start() {  # settings file
    cp "$1" "$work/prog/vantor.ini"
    (cd "$work" && QT_QPA_PLATFORM=xcb exec ./prog/vantor 2>>"$work/stderr") &
    pid=$!
}
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}

# The window.
printf '[GENERAL]\n_rep_crt=%s\n' "$work/arbre" >"$work/small.ini"
start "$work/small.ini"
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" --name 'V a n t o r' | head -n 1)
wait_for 100 has_icon "$window" ||
    fail "the window's icon has sizes '$(icon_sizes "$window")', not '$expected'"
stop

# A box before the window: its icon as it shows, and the window's after it.
python3 -c '
import sys
with open(sys.argv[1], "w") as f:
    f.write("[GENERAL]\n_rep_crt=/\n; " + "x" * (1 << 20) + "\n")' "$work/big.ini"
start "$work/big.ini"
wait_for 600 box_shown || fail "no box for the oversized settings file"
shown=$(box)
wait_for 100 has_icon "$shown" ||
    fail "the start-up box's icon has sizes '$(icon_sizes "$shown")', not '$expected'"
xdotool windowfocus --sync "$shown" key --clearmodifiers Return
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" --name 'V a n t o r' | head -n 1)
wait_for 100 has_icon "$window" ||
    fail "after the box, the window's icon has sizes '$(icon_sizes "$window")', not '$expected'"
stop
echo "PASS: the window and the start-up box carry the icon at $expected pixels"
