#!/usr/bin/env bash
# Times vantor-liste against the floor, find, bfs and fd on the three benchmark trees, warm
# cache, and measures the peak memory of each program.
#
#   bench/compare.sh [-b BUILD_DIR] [-r ROUNDS] [-t TREES_DIR] [walk|memory|all] [TREE...]
#
# Each round is one hyperfine run of every command side by side (one warm-up, one timed run
# each, the order rotated from round to round). A ratio to the floor is taken within each
# round, so that the two times it divides were measured seconds apart, and the table gives
# the median over the rounds. Defaults: build/default, 11 rounds, build/bench-trees, all
# sections, the trees main, wide and chain.
set -euo pipefail
# The masks are for the tools, never for this shell.
set -f

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/default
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
section=all
case ${1:-} in
    walk | memory | all) section=$1; shift ;;
esac
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(main wide chain)

liste=$build/cli/vantor-liste
floor=$build/bench/floor
for tool in "$liste" "$floor"; do
    [ -x "$tool" ] || { echo "compare.sh: $tool is missing; build $build first" >&2; exit 1; }
done
for tool in hyperfine find bfs fdfind python3 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "compare.sh: $tool is not installed" >&2; exit 1; }
done
python3 "$root/bench/gen_tree.py" "$trees" >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The commands, by label. The lister's line cap is lifted so that it lists every match, as
# the other tools do; every .mkv of the trees is above its default size limit.
labels=(floor vantor-liste find bfs "fd" "fd -j1")
command_for() {  # label dir
    case $1 in
        floor) echo "$floor $2" ;;
        vantor-liste) echo "$liste --masques *.mkv --max-lignes 100000000 $2" ;;
        find) echo "find $2 -iname *.mkv -printf '%s %p\n'" ;;
        bfs) echo "bfs $2 -iname *.mkv" ;;
        "fd") echo "fdfind -u -e mkv . $2" ;;
        "fd -j1") echo "fdfind -j1 -u -e mkv . $2" ;;
    esac
}
# hyperfine -N splits its commands like a shell; run the same words here.
run_label() {  # label dir
    eval "$(command_for "$1" "$2")"
}

machine() {
    echo "## Machine"
    echo
    echo "- CPU: $(lscpu | sed -n 's/^Model name: *//p' | head -1), nproc $(nproc)"
    echo "- Memory: $(free -g | awk '/^Mem:/ {print $2}') GiB; kernel $(uname -r)"
    echo "- File system of the trees: $(df -T "$trees" | awk 'NR == 2 {print $2}')"
    echo "- Tools: $(hyperfine --version), $(find --version | head -1)," \
        "$(bfs --version | head -1), $(fdfind --version)"
    echo
}

check_counts() {  # dir: every tool must list the same files
    local dir=$1 label n want=""
    for label in "${labels[@]}"; do
        n=$(run_label "$label" "$dir" 2>/dev/null | wc -l)
        if [ -z "$want" ]; then
            want=$n
        elif [ "$n" != "$want" ]; then
            echo "compare.sh: $label lists $n entries of $dir, the floor $want" >&2
            exit 1
        fi
    done
    echo "$want"
}

walk() {
    echo "## Walk: median of $rounds rounds, warm cache"
    echo
    echo "| tree | matches | $(printf '%s | ' "${labels[@]}")"
    echo "|---|---:|$(printf -- '---:|%.0s' "${labels[@]}")"
    local name dir r i k matches
    for name in "${names[@]}"; do
        dir=$trees/$name
        matches=$(check_counts "$dir")
        for ((r = 0; r < rounds; r++)); do
            local cmds=()
            for ((i = 0; i < ${#labels[@]}; i++)); do
                k=$(((i + r) % ${#labels[@]}))
                cmds+=("$(command_for "${labels[$k]}" "$dir")")
            done
            hyperfine -N --style none --warmup $((r == 0 ? 3 : 1)) --runs 1 \
                --export-json "$work/$name.$r.json" "${cmds[@]}" >/dev/null
        done
        python3 - "$name" "$matches" "$rounds" "$work" "$floor" "$liste" <<'EOF'
import json, statistics, sys

name, matches, rounds, work, floor, liste = sys.argv[1:]
rounds = int(rounds)
# Column order: floor, vantor-liste, find, bfs, fd, fd -j1, told apart by their command line.
def label(cmd):
    if cmd.startswith(floor + " "): return 0
    if cmd.startswith(liste + " "): return 1
    if cmd.startswith("find "): return 2
    if cmd.startswith("bfs "): return 3
    return 5 if "-j1" in cmd else 4
times = [[] for _ in range(6)]
for r in range(rounds):
    with open(f"{work}/{name}.{r}.json") as f:
        for res in json.load(f)["results"]:
            times[label(res["command"])].append(res["times"][0])
cells = []
for col in times:
    ratios = [t / f for t, f in zip(col, times[0])]
    med = statistics.median(col) * 1000
    cells.append(f"{med:.0f} ms" if col is times[0] else
                 f"{med:.0f} ms ({statistics.median(ratios):.2f}x)")
print(f"| {name} | {matches} | " + " | ".join(cells) + " |")
EOF
    done
    echo
    echo "Times are medians; the ratio in brackets is the median of the per-round ratios to the floor."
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

memory() {
    echo "## Peak memory (maximum resident set, /usr/bin/time -v, largest of three runs)"
    echo
    echo "| tree | $(printf '%s | ' "${labels[@]}")"
    echo "|---|$(printf -- '---:|%.0s' "${labels[@]}")"
    local name label kb row
    for name in "${names[@]}"; do
        row="| $name |"
        for label in "${labels[@]}"; do
            kb=$(eval "peak_kb $(command_for "$label" "$trees/$name")")
            row+=" $(awk -v kb="$kb" 'BEGIN {printf "%.1f MB", kb * 1024 / 1e6}') |"
        done
        echo "$row"
    done
    echo
}

machine
case $section in
    walk) walk ;;
    memory) memory ;;
    all) walk; memory ;;
esac
