#!/usr/bin/env bash
# The window's start-up to its first paint, and to the end of start-up with both lists of the
# navigator in, with a current directory of many files against one of a single file, and the peak
# memory of each; the folders are made on a tmpfs.
#
#   bench/navigator_first_paint.sh [-b BUILD_DIR] [-n FILES] [-r RUNS] [-d TMPFS_DIR] [-o]
#
# Defaults: build/bench (the bench preset), 1000000 files, 5 runs, /dev/shm. The window runs on
# Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise. The program starts in its own
# folder when it has no settings, so a copy of it goes into each folder. -o measures from outside
# the process instead, on the X display of DISPLAY (bench/outside.sh gives it one): the real
# program, from its fork to its first pixels on screen, by bench/outside/outside_probe, in paired
# rounds; then until it is idle (no processor time for 500 ms: the directory is read), and its peak
# memory up to then.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
files=1000000
runs=5
tmpfs=/dev/shm
outside=0
while getopts b:n:r:d:o opt; do
    case $opt in
        b) build=$(cd "$OPTARG" && pwd) ;;
        n) files=$OPTARG ;;
        r) runs=$OPTARG ;;
        d) tmpfs=$OPTARG ;;
        o) outside=1 ;;
        *) exit 2 ;;
    esac
done
program=$build/bench/window_startup
probe=$build/bench/outside/outside_probe
if [ $outside = 1 ]; then
    program=$build/app/vantor
    [ -x "$probe" ] || { echo "navigator_first_paint.sh: no $probe" >&2; exit 1; }
    [ -n "${DISPLAY:-}" ] || { echo "navigator_first_paint.sh: -o needs DISPLAY" >&2; exit 1; }
    export QT_QPA_PLATFORM=xcb
fi
[ -x "$program" ] || { echo "navigator_first_paint.sh: no $program (build the bench preset)" >&2; exit 1; }
[ "$(stat -f -c %T "$tmpfs")" = tmpfs ] || { echo "navigator_first_paint.sh: $tmpfs is no tmpfs" >&2; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=$(mktemp -d "$tmpfs/vantor-first-paint.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/small" "$work/large"
touch "$work/small/film.mkv"
python3 - "$work/large" "$files" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    os.close(os.open(f"{folder}/f{i:07d}.mkv", os.O_CREAT | os.O_WRONLY, 0o644))
PY
cp "$program" "$work/small/"
cp "$program" "$work/large/"

if [ $outside = 1 ]; then
    echo "## First pixels, current directory of 1 file and of $files files (outside, $DISPLAY)"
    echo
    name=${program##*/}
    "$probe" -- "$work/small/$name" >/dev/null
    for ((r = 0; r < runs; r++)); do
        for folder in small large; do
            [ $((r % 2)) = 0 ] || folder=$([ $folder = small ] && echo large || echo small)
            "$probe" --step idle=500 -- "$work/$folder/$name" >"$work/out"
            sed -n 's/^painted //p' "$work/out" >>"$work/$folder.ms"
            sed -n 's/^idle //p' "$work/out" >>"$work/$folder.idle"
            sed -n 's/^peak_kib //p' "$work/out" >>"$work/$folder.kib"
        done
    done
    python3 - "$work" "$files" <<'PY'
import statistics, sys
work, files = sys.argv[1], int(sys.argv[2])
def col(name, kind):
    return [float(v) for v in open(f"{work}/{name}.{kind}").read().split()]
small, large = col("small", "ms"), col("large", "ms")
ratio = statistics.median(b / a for a, b in zip(small, large))
print("| current directory | first pixels | idle | peak resident memory |")
print("|---|---:|---:|---:|")
for name, title, paint, cell in [("small", "1 file", small, ""),
                                  ("large", f"{files:,} files", large, f" ({ratio:.2f}x)")]:
    print(f"| {title} | {statistics.median(paint):.0f} ms{cell} "
          f"| {statistics.median(col(name, 'idle')):.0f} ms "
          f"| {max(col(name, 'kib')) * 1024 / 1e6:.0f} MB |")
PY
    echo
    echo "Medians over the rounds, from the fork; in brackets, the median of the per-round ratios."
    echo "Idle: when the program's last 500 ms without processor time began. The peak memory is the"
    echo "largest over the rounds, up to then."
    exit 0
fi

echo "## Current directory of 1 file and of $files files ($QT_QPA_PLATFORM)"
echo
echo "First paint, then the lists in (start-up ended, both lists filled):"
echo
hyperfine --style none --warmup 1 --runs "$runs" -N --export-markdown "$work/times.md" \
    -n "1 file, first paint" "$work/small/window_startup" \
    -n "$files files, first paint" "$work/large/window_startup" \
    -n "1 file, lists in" "$work/small/window_startup --listes" \
    -n "$files files, lists in" "$work/large/window_startup --listes" >/dev/null 2>&1
cat "$work/times.md"
echo
echo "| current directory | peak resident memory, first paint | lists in |"
echo "|---|---:|---:|"
for folder in small large; do
    paint=$(/usr/bin/time -f %M "$work/$folder/window_startup" 2>&1 >/dev/null | tail -1)
    listed=$(/usr/bin/time -f %M "$work/$folder/window_startup" --listes 2>&1 >/dev/null | tail -1)
    echo "| $folder | $((paint / 1024)) MiB | $((listed / 1024)) MiB |"
done
