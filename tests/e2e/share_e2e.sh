#!/usr/bin/env bash
# vantor-liste on a share that answers slowly (share_fs over a tree of our own): the same list as
# on the tree itself; then Ctrl-C while a folder of the share hangs ends the lister at once, the
# folder still hanging, with the lines found so far.
#   share_e2e.sh SHARE_FS VANTOR_LISTE
set -euo pipefail
share_fs=$1
liste=$2

skip() {
    echo "skipped: $*"
    exit 77
}
[ -c /dev/fuse ] || skip "no /dev/fuse here"
command -v fusermount3 >/dev/null || skip "fusermount3 is missing (package fuse3)"

work=$(mktemp -d)
fs_pid=
lister_pid=
cleanup() {
    [ -z "$lister_pid" ] || kill "$lister_pid" 2>/dev/null || true
    if [ -n "$fs_pid" ]; then
        kill "$fs_pid" 2>/dev/null || true
        wait "$fs_pid" 2>/dev/null || true
    fi
    fusermount3 -u "$work/monte" 2>/dev/null || umount -l "$work/monte" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Polls `test` for at most 20 s.
wait_for() {
    local i
    for i in $(seq 400); do
        if eval "$1"; then return 0; fi
        sleep 0.05
    done
    return 1
}

mkdir -p "$work/arbre" "$work/monte"
for d in a b "c/d e" c/f g/h/i; do
    mkdir -p "$work/arbre/$d"
    for f in 1 2 3; do
        truncate -s 20M "$work/arbre/$d/film $f.mkv"
        : >"$work/arbre/$d/notes $f.txt"
    done
done
"$share_fs" "$work/arbre" "$work/monte" -f --dir-ms=5 --stat-ms=1 --hang=lent --hang-ms=30000 \
    --log="$work/log" 2>"$work/share_fs.err" &
fs_pid=$!
if ! wait_for 'mountpoint -q "$work/monte" || ! kill -0 $fs_pid 2>/dev/null' ||
    ! mountpoint -q "$work/monte"; then
    skip "cannot mount a FUSE file system here: $(cat "$work/share_fs.err")"
fi

# The same list, but for the folder's name.
"$liste" --masques '*.mkv;*.txt' --sans-taille-min "$work/arbre" >"$work/local.tsv" 2>/dev/null
"$liste" --masques '*.mkv;*.txt' --sans-taille-min "$work/monte" >"$work/share.tsv" 2>/dev/null
[ "$(wc -l <"$work/share.tsv")" -eq 30 ] || {
    echo "FAIL: $(wc -l <"$work/share.tsv") lines from the share, 30 wanted"
    exit 1
}
if ! diff <(sed 's/arbre/monte/g' "$work/local.tsv") "$work/share.tsv"; then
    echo "FAIL: the share's list differs from the tree's"
    exit 1
fi

# A folder that stops answering: Ctrl-C ends the lister while it still hangs.
mkdir "$work/arbre/lent"
truncate -s 20M "$work/arbre/lent/jamais.mkv"
# LeakSanitizer stops every thread at the end, and a thread in the hanging folder cannot stop.
ASAN_OPTIONS=detect_leaks=0 "$liste" --sans-taille-min "$work/monte" >"$work/stopped.tsv" \
    2>"$work/stopped.err" &
lister_pid=$!
wait_for 'grep -qs "^hang /lent" "$work/log"' || {
    echo "FAIL: the lister never reached the hanging folder"
    exit 1
}
kill -INT "$lister_pid"
status=0
wait "$lister_pid" || status=$?
lister_pid=
if grep -q "^answer /lent" "$work/log"; then
    echo "FAIL: the lister waited for the hanging folder to answer"
    exit 1
fi
if grep -q jamais "$work/stopped.tsv"; then
    echo "FAIL: a file of the hanging folder was listed"
    exit 1
fi
echo "ok: same list through the share; Ctrl-C during a hang ended the lister (status $status)"
