#!/usr/bin/env bash
# The window's start-up to its first paint with a current directory of many files against one
# of a single file, and the peak memory of each; the folders are made on a tmpfs.
#
#   bench/navigator_first_paint.sh [-b BUILD_DIR] [-n FILES] [-r RUNS] [-d TMPFS_DIR]
#
# Defaults: build/bench (the bench preset), 1000000 files, 5 runs, /dev/shm. The window runs on
# Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise. The program starts in its own
# folder when it has no settings, so a copy of it goes into each folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
files=1000000
runs=5
tmpfs=/dev/shm
while getopts b:n:r:d: opt; do
    case $opt in
        b) build=$(cd "$OPTARG" && pwd) ;;
        n) files=$OPTARG ;;
        r) runs=$OPTARG ;;
        d) tmpfs=$OPTARG ;;
        *) exit 2 ;;
    esac
done
program=$build/bench/window_startup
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

echo "## First paint, current directory of 1 file and of $files files ($QT_QPA_PLATFORM)"
echo
hyperfine --style none --warmup 1 --runs "$runs" -N --export-markdown "$work/times.md" \
    -n "1 file" "$work/small/window_startup" \
    -n "$files files" "$work/large/window_startup" >/dev/null 2>&1
cat "$work/times.md"
echo
echo "| current directory | peak resident memory |"
echo "|---|---:|"
for folder in small large; do
    kb=$(/usr/bin/time -f %M "$work/$folder/window_startup" 2>&1 >/dev/null | tail -1)
    echo "| $folder | $((kb / 1024)) MiB |"
done
