#!/usr/bin/env bash
# The window's figures measured from outside its process, as the X server sees them, on an Xvfb
# display of its own (bench/outside/outside_probe: window mapped, first pixels, clipboard owner,
# input through XTest). Every program is started from a fork and timed from it.
#
#   bench/outside.sh [-b BUILD_DIR] [-r ROUNDS] [-t TREES_DIR] [-n FILES] [-w VANTOR]
#                    [SECTION...] [TREE...]
#
# startup    bench/minimal_window, and the same with a line of text, against the real `vantor`,
#            to the first pixels, rounds of the three in turn
# walk       on each TREE (main, wide, chain): the window started on the tree, *.mkv typed into
#            FileEdit, "Traiter" clicked; from the click until the clipboard changes owner, less
#            the run's pause of 1 s; against vantor-liste on the same tree, from its fork to its
#            exit, paired rounds
# stop       the share tree through share_fs, one of its folders hanging 10 s: "Traiter", then
#            "STOP" once the walk waits on that folder; from the click until the summary box is
#            mapped
# navigator  bench/navigator_first_paint.sh -o: the first pixels with a current directory of
#            FILES files (default 1000000) against one of a single file, on /dev/shm
# hanging    bench/hanging_mount.sh: the first pixels with a mount that does not answer for 30 s,
#            beside the window's folder and holding it, in a private mount namespace
#
# -w VANTOR: the walk section also times that other build of the window, in the same rounds (say
# one built from an earlier commit), in a column of its own: before and after in one run.
#
# All five sections and the three trees when none is named. Defaults: build/bench (the bench
# preset), 11 rounds (3 for the navigator), build/bench-trees. Needs Xvfb; the stop section needs
# /dev/fuse and the right to mount.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
rounds=11
trees=$root/build/bench-trees
files=1000000
other=
while getopts b:r:t:n:w: opt; do
    case $opt in
        b) build=$(cd "$OPTARG" && pwd) ;;
        r) rounds=$OPTARG ;;
        t) trees=$OPTARG ;;
        n) files=$OPTARG ;;
        w) other=$(realpath "$OPTARG") ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
sections=()
names=()
for arg in "$@"; do
    case $arg in
        startup | walk | stop | navigator | hanging) sections+=("$arg") ;;
        main | wide | chain | small) names+=("$arg") ;;
        *) echo "outside.sh: unknown section or tree: $arg" >&2; exit 2 ;;
    esac
done
[ ${#sections[@]} -gt 0 ] || sections=(startup walk stop navigator hanging)
[ ${#names[@]} -gt 0 ] || names=(main wide chain)

probe=$build/bench/outside/outside_probe
vantor=$build/app/vantor
liste=$build/cli/vantor-liste
for tool in "$probe" "$vantor" "$liste" "$build/bench/minimal_window" \
    "$build/bench/minimal_window_label"; do
    [ -x "$tool" ] || { echo "outside.sh: $tool is missing; build $build first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "outside.sh: Xvfb is not installed" >&2; exit 1; }
python3 "$root/bench/gen_tree.py" "$trees" >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-outside.XXXXXX")
xvfb_pid=
source "$root/bench/share_mount.sh"
cleanup() {
    share_unmount
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and tells it. A black root, so that a window
# shows black until its program draws.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -br 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r display_number <"$work/display"
export DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# The program runs from a folder of its own, beside its settings file.
mkdir "$work/prog" "$work/small"
cp "$vantor" "$work/prog/vantor"
if [ -n "$other" ]; then
    mkdir "$work/other"
    cp "$other" "$work/other/vantor"
fi
touch "$work/small/film.mkv"
settings_for() {  # dir: the settings file that opens the window on dir
    printf '[GENERAL]\n_rep_crt=%s\n' "$1" >"$work/prog/vantor.ini"
    [ -z "$other" ] || cp "$work/prog/vantor.ini" "$work/other/vantor.ini"
}

# Places in the window, from its design: FileEdit at 232, 141 (202 x 21), "Traiter" at 617, 543
# (92 x 40), "STOP" at 620, 645 (92 x 25). Each click goes to the middle. The mask is typed once
# the program is idle (no processor time for 300 ms: the navigator's readings are over), and
# "Traiter" clicked once the readings that each key starts are over too.
type_mask=(--step idle=300 --step click=333,151 --step keys=ctrl+a --step 'type=*.mkv'
    --step idle=300)
click_traiter=(--step click=663,563)
click_stop=(--step mark --step click=666,657)

value() {  # name file: a figure of the probe's output
    sed -n "s/^$1 //p" "$2"
}

machine() {
    echo "## Measured from outside the process"
    echo
    echo "- Commit $(git -C "$root" rev-parse --short HEAD), build $build"
    echo "- CPU: $(lscpu | sed -n 's/^Model name: *//p' | head -1), nproc $(nproc);" \
        "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "- Xvfb $DISPLAY (its own), 1920x1080x24, $(dpkg-query -W -f '${Version}' xvfb 2>/dev/null)"
    echo
}

# Prints one table row from per-round figures: name value lines in $work/rows, one file per
# column; the medians of each column and of the per-round ratios of each column to the first.
median_row() {  # title column...
    python3 - "$work" "$@" <<'EOF'
import statistics, sys

work, title, *columns = sys.argv[1:]
values = [[float(v) for v in open(f"{work}/col.{c}").read().split()] for c in columns]
cells = [f"{statistics.median(values[0]):.0f} ms"]
for v in values[1:]:
    ratio = statistics.median(b / a for a, b in zip(values[0], v))
    cells.append(f"{statistics.median(v):.0f} ms ({ratio:.2f}x)")
print(f"| {title} | " + " | ".join(cells) + " |")
EOF
}

startup() {
    echo "### Start-up, to the first pixels, median of $rounds rounds of the three programs"
    echo
    echo "| | minimal Qt window | with a line of text | Vantor's window | Vantor to the line of text |"
    echo "|---|---:|---:|---:|---:|"
    settings_for "$work/small"
    local r i
    local programs=("$build/bench/minimal_window" "$build/bench/minimal_window_label"
        "$work/prog/vantor")
    local tags=(mw mwl v)
    rm -f "$work"/col.*
    # A warm-up of each, then the rounds, each starting one program further on than the last.
    for i in 0 1 2; do
        "$probe" -- "${programs[$i]}" >/dev/null
    done
    for ((r = 0; r < rounds; r++)); do
        for i in 0 1 2; do
            i=$(((r + i) % 3))
            "$probe" -- "${programs[$i]}" >"$work/out"
            value mapped "$work/out" >>"$work/col.${tags[$i]}_map"
            value painted "$work/out" >>"$work/col.${tags[$i]}_paint"
        done
    done
    python3 - "$work" <<'EOF'
import statistics, sys

work = sys.argv[1]
col = lambda c: [float(v) for v in open(f"{work}/col.{c}").read().split()]
ratio = lambda a, b: statistics.median(y / x for x, y in zip(col(a), col(b)))
for title, moment in (("window mapped", "map"), ("first pixels", "paint")):
    mw, mwl, v = (f"{n}_{moment}" for n in ("mw", "mwl", "v"))
    print(f"| {title} | {statistics.median(col(mw)):.0f} ms "
          f"| {statistics.median(col(mwl)):.0f} ms ({ratio(mw, mwl):.2f}x) "
          f"| {statistics.median(col(v)):.0f} ms ({ratio(mw, v):.2f}x) | {ratio(mwl, v):.2f}x |")
EOF
    echo
    echo "From the fork; in brackets, the median of the per-round ratios to the minimal window, and"
    echo "in the last column Vantor's to the window with a line of text. The minimal window is"
    echo "bench/minimal_window (one empty QWidget of the window's size, Qt's French texts), the"
    echo "second bench/minimal_window_label (the same with one QLabel in the window's font); Vantor"
    echo "is the program itself, started beside a settings file that opens it on a folder of one file."
    echo
}

walk() {
    echo "### The window's walk, median of $rounds paired rounds"
    echo
    local header="| tree | lines | vantor-liste, fork to exit | window, click to clipboard less 1 s |"
    local rule="|---|---:|---:|---:|"
    local windows=(window)
    if [ -n "$other" ]; then
        header="$header window of -w, same |"
        rule="$rule---:|"
        windows+=(other)
    fi
    echo "$header"
    echo "$rule"
    local name dir lines r first got program
    for name in "${names[@]}"; do
        dir=$trees/$name
        # The lister keeps the window's cap of 1050 lines: over a tree of more matches its list
        # is cut, and it ends with status 3.
        lines=$({ "$liste" --masques '*.mkv' "$dir" 2>/dev/null || [ $? -eq 3 ]; } | wc -l)
        settings_for "$dir"
        rm -f "$work"/col.*
        "$probe" --exit -- "$liste" --masques '*.mkv' "$dir" >/dev/null 2>&1 || [ $? -eq 3 ]
        for ((r = 0; r < rounds; r++)); do
            # Each round runs the lister and each window once, starting one further along.
            for ((first = 0; first <= ${#windows[@]}; first++)); do
                local turn=$(((r + first) % (${#windows[@]} + 1)))
                if [ "$turn" = 0 ]; then
                    "$probe" --exit -- "$liste" --masques '*.mkv' "$dir" >"$work/out" 2>/dev/null ||
                        [ $? -eq 3 ]
                    value exit "$work/out" >>"$work/col.liste"
                else
                    program=$work/prog/vantor
                    [ "${windows[turn - 1]}" = window ] || program=$work/other/vantor
                    "$probe" "${type_mask[@]}" --step mark "${click_traiter[@]}" \
                        --step clipboard --step clipboard-lines -- "$program" >"$work/out"
                    got=$(value lines "$work/out")
                    if [ "$got" != "$lines" ]; then
                        echo "outside.sh: the window copied $got lines of $name, the lister $lines" >&2
                        exit 1
                    fi
                    awk '{print $1 - 1000}' <<<"$(value clipboard "$work/out")" \
                        >>"$work/col.${windows[turn - 1]}"
                fi
            done
        done
        median_row "$name | $lines" liste "${windows[@]}"
    done
    echo
    echo "In brackets, the median of the per-round ratios of the window to the lister. The window"
    echo "copies the same number of lines to the clipboard as the lister writes."
    echo
}

# The share tree through share_fs (listings 5 ms, look-ups 1 ms), one of its folders hanging
# 10 s. STOP is clicked 1 s after the folder's listing starts, by when the rest of the tree has
# long been read: the walk is waiting on that folder.
stop() {
    local share_fs=$build/bench/share_fs mnt=$work/share hang r
    hang=$(cd "$trees/share" && find . -mindepth 2 -maxdepth 2 -type d | LC_ALL=C sort | head -1)
    hang=${hang##*/}
    share_mount "$share_fs" "$trees/share" "$mnt" --dir-ms=5 --stat-ms=1 "--hang=$hang" \
        --hang-ms=10000 --log="$work/share.log" ||
        { echo "outside.sh: stop section left out" >&2; return; }
    settings_for "$mnt"
    rm -f "$work"/col.*
    for ((r = 0; r < rounds; r++)); do
        : >"$work/share.log"
        # LeakSanitizer, in a sanitized build, would wait on the reader left in the folder.
        ASAN_OPTIONS=detect_leaks=0 "$probe" "${type_mask[@]}" "${click_traiter[@]}" \
            --step "wait-file=$work/share.log:hang " --step sleep=1000 "${click_stop[@]}" \
            --step dialog --step clipboard-lines -- "$work/prog/vantor" >"$work/out"
        if grep -q '^answer' "$work/share.log"; then
            echo "outside.sh: the hanging folder answered during the run" >&2
            exit 1
        fi
        value dialog "$work/out" >>"$work/col.stop"
        value lines "$work/out" >>"$work/col.lines"
    done
    share_unmount
    echo "### STOP while a folder hangs 10 s, $rounds runs"
    echo
    python3 - "$work" "$hang" <<'EOF'
import statistics, sys

work, hang = sys.argv[1:]
stop = [float(v) for v in open(f"{work}/col.stop").read().split()]
lines = [int(v) for v in open(f"{work}/col.lines").read().split()]
print("| click on STOP to the summary box mapped | median | shortest | longest | lines copied |")
print("|---|---:|---:|---:|---:|")
print(f"| share tree, `{hang}` hanging | {statistics.median(stop):.0f} ms | {min(stop):.0f} ms "
      f"| {max(stop):.0f} ms | {min(lines)} to {max(lines)} |")
EOF
    echo
    echo "The times include the run's pause of 1 s after the clipboard copy."
    echo
}

navigator() {
    local nav_rounds=$((rounds < 3 ? rounds : 3))
    echo "### The navigator on a directory of $files files, $nav_rounds paired rounds"
    echo
    "$root/bench/navigator_first_paint.sh" -o -b "$build" -n "$files" -r "$nav_rounds" |
        sed '1,2d'
    echo
}

hanging() {
    local hanging_rounds=$((rounds < 5 ? rounds : 5))
    "$root/bench/hanging_mount.sh" -b "$build" -r "$hanging_rounds" | sed 's/^## /### /'
    echo
}

machine
for s in "${sections[@]}"; do
    "$s"
done
