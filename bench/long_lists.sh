#!/usr/bin/env bash
# Peak memory of vantor-liste listing everything with the cap lifted, over the size of what it
# writes: trees of N files (300,000 and 1,000,000 by default), lines of about 250 bytes.
#
#   bench/long_lists.sh [-b BUILD_DIR] [-t TREES_DIR] [N...]
#
# Defaults: build/bench (the bench preset, built here when its lister is missing) and
# build/bench-trees, where each tree long-N is made once (a million empty files take a few
# minutes and about 1 GB of inodes and directory blocks).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
trees=$root/build/bench-trees
while getopts b:t: opt; do
    case $opt in
        b) build=$(cd "$OPTARG" && pwd) ;;
        t) trees=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- 300000 1000000

source "$root/tools/packages.sh"
vantor_install_missing time python3 >&2
liste=$build/cli/vantor-liste
if [ ! -x "$liste" ]; then
    (cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench --target vantor-liste) >&2
fi

mkdir -p "$trees"
work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-long-lists.XXXXXX")
trap 'rm -rf "$work"' EXIT

printf '| Lines | Written | Peak RSS | Peak over written | Per line |\n'
printf '|---:|---:|---:|---:|---:|\n'
for n in "$@"; do
    tree=$trees/long-$n
    if [ ! -f "$tree.done" ]; then
        echo "==> Making $tree" >&2
        rm -rf "$tree"
        python3 - "$tree" "$n" <<'EOF'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    d = os.path.join(root, f"Séries et films de la collection {i // 1000:04d}")
    if i % 1000 == 0:
        os.makedirs(d)
    name = f"Épisode {i:07d} - un titre assez long pour une ligne réaliste.mkv"
    os.close(os.open(os.path.join(d, name), os.O_WRONLY | os.O_CREAT, 0o644))
EOF
        touch "$tree.done"
    fi
    /usr/bin/time -v -o "$work/time" "$liste" --sans-taille-min --max-lignes 100000000 "$tree" \
        >"$work/out" 2>"$work/err"
    lines=$(grep -c $'\r$' "$work/out" || true)
    bytes=$(stat -c %s "$work/out")
    rss_kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
    python3 - "$lines" "$bytes" "$rss_kib" <<'EOF'
import sys
lines, written, rss = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]) * 1024
mib = 1 << 20
print(f"| {lines:,} | {written / mib:.0f} MiB | {rss / mib:.0f} MiB | {rss / written:.2f} "
      f"| {rss / lines:.0f} B |")
EOF
done
