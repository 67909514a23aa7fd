#!/usr/bin/env bash
# Times vantor-liste against the floor, find, bfs and fd on the three benchmark trees, warm
# cache; measures the peak memory of each program, the window during a walk, and the window's
# start-up against an empty Qt window.
#
#   bench/compare.sh [-b BUILD_DIR] [-r ROUNDS] [-t TREES_DIR] [SECTION...] [TREE...]
#
# SECTION is walk, empty, memory, window, startup, share, masks or outside (all eight when none is
# named); TREE is main, wide, chain or small (all four when none is named; small is a source
# checkout's shape). Each round is one hyperfine run of every command side
# by side (one warm-up, one timed run each, the order rotated from round to round). A ratio is
# taken within each round, so that the two times it divides were measured seconds apart, and the
# tables give the median over the rounds. Defaults: build/bench (the bench preset), 11 rounds, build/bench-trees.
# The window runs on an Xvfb display of its own when Xvfb is installed and DISPLAY is not set,
# else on Qt's offscreen platform.
set -euo pipefail
# The masks are for the tools, never for this shell.
set -f

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
rounds=11
trees=$root/build/bench-trees
while getopts b:r:t: opt; do
    case $opt in
        b) build=$(cd "$OPTARG" && pwd) ;;
        r) rounds=$OPTARG ;;
        t) trees=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
sections=()
names=()
for arg in "$@"; do
    case $arg in
        walk | empty | memory | window | startup | share | masks | outside) sections+=("$arg") ;;
        main | wide | chain | small) names+=("$arg") ;;
        *) echo "compare.sh: unknown section or tree: $arg" >&2; exit 2 ;;
    esac
done
[ ${#sections[@]} -gt 0 ] || sections=(walk empty memory window startup share masks outside)
[ ${#names[@]} -gt 0 ] || names=(main wide chain small)

liste=$build/cli/vantor-liste
floor=$build/bench/floor
window_walk=$build/bench/window_walk
source "$root/tools/packages.sh"
vantor_install_missing "${VANTOR_BENCH_PACKAGES[@]}" >&2
for tool in "$liste" "$floor"; do
    [ -x "$tool" ] || { echo "compare.sh: $tool is missing; build $build first" >&2; exit 1; }
done
for tool in hyperfine find bfs fdfind python3 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "compare.sh: $tool is not installed" >&2; exit 1; }
done
python3 "$root/bench/gen_tree.py" "$trees" >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-compare.XXXXXX")
xvfb_pid=
source "$root/bench/share_mount.sh"
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    share_unmount
    rm -rf "$work"
}
trap cleanup EXIT

# The commands, by label. The lister's line cap is lifted so that it lists every match, as
# the other tools do; every .mkv of the trees is above its default size limit.
labels=(floor vantor-liste find bfs "fd" "fd -j1")
command_for() {  # label dir
    case $1 in
        floor) echo "$floor $2" ;;
        vantor-liste) echo "$liste --masques *.mkv --max-lignes 100000000 $2" ;;
        find) printf '%s\n' "find $2 -iname *.mkv -printf '%s %p\\n'" ;;
        bfs) echo "bfs $2 -iname *.mkv" ;;
        "fd") echo "fdfind -u -e mkv . $2" ;;
        "fd -j1") echo "fdfind -j1 -u -e mkv . $2" ;;
    esac
}

window_env() {  # the display the window programs run on
    if [ -n "${DISPLAY:-}" ]; then
        export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
        return
    fi
    if command -v Xvfb >/dev/null; then
        local n
        for n in $(seq 90 130); do
            [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
            Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
            xvfb_pid=$!
            for _ in $(seq 50); do
                [ -e "/tmp/.X11-unix/X$n" ] && break
                sleep 0.1
            done
            export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
            return
        done
    fi
    export QT_QPA_PLATFORM=offscreen
}

machine() {
    echo "## Machine"
    echo
    echo "- CPU: $(lscpu | sed -n 's/^Model name: *//p' | head -1), nproc $(nproc)"
    echo "- Memory: $(free -g | awk '/^Mem:/ {print $2}') GiB; kernel $(uname -r);" \
        "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "- File system of the trees: $(df -T "$trees" | awk 'NR == 2 {print $2}')"
    echo "- Tools: $(hyperfine --version), $(find . -maxdepth 0 --version | head -1)," \
        "$(bfs --version | head -1), $(fdfind --version)"
    echo
}

check_counts() {  # dir: every tool must list the same files
    local dir=$1 label n want=""
    for label in "${labels[@]}"; do
        n=$(eval "$(command_for "$label" "$dir")" 2>/dev/null | wc -l)
        if [ -z "$want" ]; then
            want=$n
        elif [ "$n" != "$want" ]; then
            echo "compare.sh: $label lists $n entries of $dir, the floor $want" >&2
            exit 1
        fi
    done
    echo "$want"
}

# Runs the commands side by side for $rounds rounds and prints one table row: the first
# command's median, then each other's median and its median ratio to the first. The same row of
# processor time (user + system, all threads) goes to $work/cpu.rows.
rounds_row() {  # row-title command...
    local title=$1 r i k n
    shift
    local cmds=("$@")
    n=${#cmds[@]}
    for ((r = 0; r < rounds; r++)); do
        local order=()
        for ((i = 0; i < n; i++)); do
            k=$(((i + r) % n))
            order+=("${cmds[$k]}")
        done
        hyperfine -N --style none --warmup $((r == 0 ? 3 : 1)) --runs 1 \
            --export-json "$work/round.$r.json" "${order[@]}" >/dev/null
    done
    python3 - "$title" "$rounds" "$work" "${cmds[@]}" <<'EOF'
import json, statistics, sys

title, rounds, work, *cmds = sys.argv[1:]
times = {c: [] for c in cmds}
cpu = {}
for r in range(int(rounds)):
    with open(f"{work}/round.{r}.json") as f:
        for res in json.load(f)["results"]:
            times[res["command"]].append(res["times"][0])
            cpu.setdefault(res["command"], []).append(res["user"] + res["system"])


def ms(t):  # a few milliseconds get their hundredths
    return f"{t * 1000:.2f} ms" if t < 0.01 else f"{t * 1000:.0f} ms"


def row(times):
    base = times[cmds[0]]
    cells = [ms(statistics.median(base))]
    for c in cmds[1:]:
        ratio = statistics.median(t / b for t, b in zip(times[c], base))
        cells.append(f"{ms(statistics.median(times[c]))} ({ratio:.2f}x)")
    return f"| {title} | " + " | ".join(cells) + " |"


print(row(times))
with open(f"{work}/cpu.rows", "a") as f:
    print(row(cpu), file=f)
EOF
}

walk() {
    echo "## Walk: median of $rounds paired rounds, warm cache"
    echo
    echo "| tree | matches | $(printf '%s | ' "${labels[@]}" | sed 's/ $//')"
    echo "|---|---:|$(printf -- '---:|%.0s' "${labels[@]}")"
    local name dir label cmds
    : >"$work/cpu.rows"
    for name in "${names[@]}"; do
        dir=$trees/$name
        cmds=()
        for label in "${labels[@]}"; do
            cmds+=("$(command_for "$label" "$dir")")
        done
        rounds_row "$name | $(check_counts "$dir")" "${cmds[@]}"
    done
    echo
    echo "Times are medians; in brackets, the median of the per-round ratios to the floor."
    echo
    echo "### Processor time (user + system, all threads), same rounds"
    echo
    echo "| tree | matches | $(printf '%s | ' "${labels[@]}" | sed 's/ $//')"
    echo "|---|---:|$(printf -- '---:|%.0s' "${labels[@]}")"
    cat "$work/cpu.rows"
    echo
}

# A run's fixed costs: start-up, the walk's machinery, the end; nothing to read or sort.
empty() {
    local dir=$work/empty
    mkdir -p "$dir"
    echo "## An empty directory: median of $rounds paired rounds"
    echo
    echo "| | bfs | vantor-liste | floor |"
    echo "|---|---:|---:|---:|"
    rounds_row "empty directory" "bfs $dir -iname *.mkv" \
        "$liste --masques *.mkv --max-lignes 100000000 $dir" "$floor $dir"
    echo
    echo "Times are medians; in brackets, the median of the per-round ratios to bfs."
    echo
}

peak_kb() {  # command words...: the largest peak resident set of three runs, in KiB
    local best=0 kb i
    for i in 1 2 3; do
        /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
        [ "$kb" -gt "$best" ] && best=$kb
    done
    echo "$best"
}

mb() {
    awk -v kb="$1" 'BEGIN {printf "%.1f MB", kb * 1024 / 1e6}'
}

memory() {
    local with_window=0 name label row
    [ -x "$window_walk" ] && with_window=1
    echo "## Peak memory: maximum resident set (/usr/bin/time -v), largest of three runs"
    echo
    echo "| tree | $(printf '%s | ' "${labels[@]}" | sed 's/ $//')$([ $with_window = 0 ] ||
        echo ' window | window opened, no run |')"
    echo "|---|$(printf -- '---:|%.0s' "${labels[@]}")$([ $with_window = 0 ] || printf -- '---:|---:|')"
    for name in "${names[@]}"; do
        row="| $name |"
        for label in "${labels[@]}"; do
            row+=" $(mb "$(eval "peak_kb $(command_for "$label" "$trees/$name")")") |"
        done
        if [ $with_window = 1 ]; then
            row+=" $(mb "$(peak_kb "$window_walk" --window-only --runs 1 "$trees/$name")") |"
            row+=" $(mb "$(peak_kb "$window_walk" --open-only "$trees/$name")") |"
        fi
        echo "$row"
    done
    echo
    if [ $with_window = 1 ]; then
        echo "The window: opened on the tree, then one processing run ($QT_QPA_PLATFORM); beside it,"
        echo "the window opened on the tree with no run, its navigator listing the tree's top."
        echo
    fi
}

window() {
    [ -x "$window_walk" ] || { echo "compare.sh: no $window_walk; build with the window" >&2; return; }
    echo "## The window during a processing run ($QT_QPA_PLATFORM), $rounds runs"
    echo
    local name
    for name in "${names[@]}"; do
        echo "### $name"
        echo
        "$window_walk" --runs "$rounds" "$trees/$name" 2>/dev/null | sed 's/^/    /'
        echo
    done
}

startup() {
    local ws=$build/bench/window_startup mw=$build/bench/minimal_window
    if [ ! -x "$ws" ] || [ ! -x "$mw" ]; then
        echo "compare.sh: no window start-up programs" >&2
        return
    fi
    echo "## Start-up to the first paint ($QT_QPA_PLATFORM), median of $rounds paired rounds"
    echo
    echo "| | empty Qt window | Vantor's window |"
    echo "|---|---:|---:|"
    rounds_row "start-up" "$mw" "$ws"
    echo
}

# The share tree through share_fs: listings take 5 ms and look-ups 1 ms, served on several
# threads as a NAS serves them. find and bfs read one directory at a time: a few rounds do.
share() {
    local share_fs=$build/bench/share_fs mnt=$work/share local_list share_list
    share_mount "$share_fs" "$trees/share" "$mnt" --dir-ms=5 --stat-ms=1 ||
        { echo "compare.sh: share section left out" >&2; return; }
    # The same list through the share as on the tree itself: the columns after the path.
    local_list=$($liste --masques '*.mkv' --max-lignes 100000000 "$trees/share" 2>/dev/null |
        cut -f4-7 | md5sum)
    share_list=$($liste --masques '*.mkv' --max-lignes 100000000 "$mnt" 2>/dev/null |
        cut -f4-7 | md5sum)
    if [ "$local_list" != "$share_list" ]; then
        echo "compare.sh: vantor-liste lists the share otherwise than the tree" >&2
        exit 1
    fi
    echo "## Share (share_fs: listings 5 ms, look-ups 1 ms), median of $rounds paired rounds"
    echo
    echo "| tree | matches | fd | vantor-liste | fd -j1 | bfs | find |"
    echo "|---|---:|---:|---:|---:|---:|---:|"
    rounds_row "share | $($liste --masques '*.mkv' --max-lignes 100000000 "$mnt" 2>/dev/null | wc -l)" \
        "$(command_for fd "$mnt")" "$(command_for vantor-liste "$mnt")" \
        "$(command_for "fd -j1" "$mnt")" "$(command_for bfs "$mnt")" "$(command_for find "$mnt")"
    echo
    echo "Times are medians; in brackets, the median of the per-round ratios to fd. The lister's"
    echo "list through the share is the same as on the tree itself."
    echo
    share_unmount
}

# Four masks against one: the lister walks the tree once per mask, the later walks taking the
# listings that the first one read. find and bfs test the four names in one walk. On the main
# tree and on the share; the lister keeps its size limit, so that its lines are the .mkv files
# whatever the masks, and the other tools list every name of the four.
four_masks='*.mkv;*.avi;*.mp4;*.m4v'
masks_row() {  # title dir
    local dir=$2 one four
    one=$($liste --masques '*.mkv' --max-lignes 100000000 "$dir" 2>/dev/null | md5sum)
    four=$($liste --masques "$four_masks" --max-lignes 100000000 "$dir" 2>/dev/null | md5sum)
    if [ "$one" != "$four" ]; then
        echo "compare.sh: vantor-liste lists $dir otherwise with four masks than with one" >&2
        exit 1
    fi
    rounds_row "$1" "$liste --masques *.mkv --max-lignes 100000000 $dir" \
        "$liste --masques $four_masks --max-lignes 100000000 $dir" \
        "find $dir ( -iname *.mkv -o -iname *.avi -o -iname *.mp4 -o -iname *.m4v ) -printf '%s %p\\n'" \
        "bfs $dir ( -iname *.mkv -o -iname *.avi -o -iname *.mp4 -o -iname *.m4v )"
}
masks() {
    echo "## Four masks ($four_masks) against one, median of $rounds paired rounds"
    echo
    echo "| tree | vantor-liste, one mask | vantor-liste, four masks | find, four names | bfs, four names |"
    echo "|---|---:|---:|---:|---:|"
    masks_row main "$trees/main"
    local share_fs=$build/bench/share_fs mnt=$work/share
    if share_mount "$share_fs" "$trees/share" "$mnt" --dir-ms=5 --stat-ms=1; then
        masks_row "share (5 ms)" "$mnt"
        share_unmount
    else
        echo "compare.sh: the share's row left out" >&2
    fi
    echo
    echo "Times are medians; in brackets, the median of the per-round ratios to one mask. With"
    echo "four masks the lister lists the same lines (checked), the other three masks' files being"
    echo "under its size limit."
    echo
}

# The window measured from outside its process, on a display of its own (bench/outside.sh).
outside() {
    if [ ! -x "$build/bench/outside/outside_probe" ] || ! command -v Xvfb >/dev/null; then
        echo "compare.sh: no outside_probe or no Xvfb: outside section left out" >&2
        return
    fi
    "$root/bench/outside.sh" -b "$build" -r "$rounds" -t "$trees" "${names[@]}"
}

machine
for s in "${sections[@]}"; do
    case $s in
        window | startup | memory) [ -n "${QT_QPA_PLATFORM:-}" ] || window_env ;;
    esac
    "$s"
done
