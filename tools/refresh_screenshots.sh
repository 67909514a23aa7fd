#!/usr/bin/env bash
# Makes the pictures of docs/ anew; run by hand, never by the tests. Each is taken on a virtual X
# display of its own with a window manager (openbox), the program in the French locale as a
# French user starts it: the window after a real run over a small tree of videos
# (docs/screenshot.png, its frame included), and the window just opened on two screens smaller
# than it and on a large one at scale factor 2 (docs/screenshot-*.png, the whole screen). The
# end-to-end tests take the latter pictures at every run too, without a window manager, under
# build/ only.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/sanitize

if [ -z "${VANTOR_PICTURE:-}" ]; then
    source tools/packages.sh
    vantor_install_missing "${VANTOR_BUILD_PACKAGES[@]}" "${VANTOR_TEST_PACKAGES[@]}"
    vantor_make_locale fr_FR.UTF-8
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize --target vantor grab_screen
    for picture in run:1920x1080:1 1366x768:1366x768:1 1920x1080-scale2:1920x1080:2 \
        3840x2160-scale2:3840x2160:2; do
        name=${picture%%:*}
        rest=${picture#*:}
        screen=${rest%%:*}
        if [ "$name" = run ]; then out=docs/screenshot.png; else out=docs/screenshot-$name.png; fi
        echo "==> $out"
        VANTOR_PICTURE=$name VANTOR_SCALE=${rest#*:} VANTOR_OUT=$PWD/$out \
            xvfb-run -a -s "-screen 0 ${screen}x24" "$0"
    done
    exit 0
fi

# On the virtual display.
scale=$VANTOR_SCALE
work=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
source tests/e2e/wait_for.sh

openbox --startup "touch $work/wm-started" >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_started() { [ -e "$work/wm-started" ]; }
if ! wait_for 100 wm_started; then
    echo "openbox did not start" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

# A disk of films and series: sparse files of real sizes.
tree=$work/Vidéos
while IFS=: read -r size name; do
    mkdir -p "$(dirname "$tree/$name")"
    truncate -s "$size" "$tree/$name"
done <<'LIST'
1450000000:Films/Le voyage.mkv
734003200:Films/Nuit d'été.avi
2100000000:Films/Rivages.mp4
367001600:Séries/Saison 1/Épisode 01.mkv
371195904:Séries/Saison 1/Épisode 02.mkv
362807296:Séries/Saison 1/Épisode 03.mkv
912261120:Documentaires/Océans.webm
4096:Documentaires/notes.txt
52428800:Bande-annonce.mkv
LIST
mkdir -p "$work/prog"
cp "$build/app/vantor" "$work/prog/vantor"
printf '[GENERAL]\n_rep_crt=%s\n' "$tree" >"$work/prog/vantor.ini"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime LSAN_OPTIONS=suppressions=$PWD/tests/e2e/lsan.supp
(cd "$work" && exec env LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 LANGUAGE=fr QT_QPA_PLATFORM=xcb \
    QT_SCALE_FACTOR="$scale" ./prog/vantor 2>"$work/stderr") &
pids+=($!)
# The window once its start-up has given it its caption.
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^ V a n t o r   v2.6$' | head -n 1)

if [ "$VANTOR_PICTURE" = run ]; then
    # "Traiter" (617, 543; 92 x 40), then the summary box's "OK" by its key, as a user would.
    xdotool mousemove --window "$window" 663 563 click 1
    box=$(timeout 120 xdotool search --sync --onlyvisible --name '^Vantor$' | head -n 1)
    xdotool windowactivate --sync "$box" key --clearmodifiers Return
    box_gone() { ! xdotool search --onlyvisible --name '^Vantor$' >/dev/null; }
    wait_for 100 box_gone || { echo "the summary box stays open" >&2; exit 1; }
    xdotool windowactivate --sync "$window"
fi
xdotool mousemove 0 0  # no hover, no tooltip

# The client area's place on the screen: xdotool's counts the frame's title twice.
info=$(xwininfo -id "$window")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
X=$(field 'Absolute upper-left X') Y=$(field 'Absolute upper-left Y')
WIDTH=$(field Width) HEIGHT=$(field Height)
part=()
if [ "$VANTOR_PICTURE" = run ]; then
    # The window with the frame the window manager drew around it.
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    part=("$((X - left)),$((Y - top)),$((WIDTH + left + right)),$((HEIGHT + top + bottom))")
fi
# A point of the window's grey between the current directory's panel and the drive list tells
# that the window has been painted.
QT_QPA_PLATFORM=xcb "$build/tests/e2e/grab_screen" "$VANTOR_OUT" \
    $((X + 150 * scale)) $((Y + 104 * scale)) d6d6d6 "${part[@]}"
