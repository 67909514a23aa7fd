#!/usr/bin/env bash
# The window's first pixels with a mount that does not answer, measured from outside the process
# by bench/outside/outside_probe on the X display of DISPLAY (bench/outside.sh gives it one).
#
#   bench/hanging_mount.sh [-b BUILD_DIR] [-r RUNS] [-s SECONDS] [-p PROGRAM]
#
# The mount is share_fs over a folder of one file, each of its answers (look-ups and listings)
# held back SECONDS (default 30): a sleeping share, a hard NFS mount. It is made in a private
# mount namespace of this script's own, so that no other process on the machine sees it. Three
# starts of the program, RUNS times each (default 5): without the mount, with the mount beside
# its folder, and with its stored folder inside the mount. Prints the median and the longest time
# to the first pixels of each and fails when one took 1 s or more. -p times another build of the
# program (default BUILD_DIR/app/vantor); BUILD_DIR defaults to build/bench (the bench preset).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
runs=5
seconds=30
program=
while getopts b:r:s:p: opt; do
    case $opt in
        b) build=$(cd "$OPTARG" && pwd) ;;
        r) runs=$OPTARG ;;
        s) seconds=$OPTARG ;;
        p) program=$(realpath "$OPTARG") ;;
        *) exit 2 ;;
    esac
done
program=${program:-$build/app/vantor}
probe=$build/bench/outside/outside_probe
share_fs=$build/bench/share_fs
for tool in "$program" "$probe" "$share_fs"; do
    [ -x "$tool" ] || { echo "hanging_mount.sh: $tool is missing; build $build first" >&2; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "hanging_mount.sh: needs DISPLAY" >&2; exit 1; }
[ -c /dev/fuse ] || { echo "hanging_mount.sh: no /dev/fuse" >&2; exit 1; }

# Once, into a user and mount namespace of our own: the mount stays invisible outside it.
if [ -z "${VANTOR_HANGING_MOUNT_NS:-}" ]; then
    export VANTOR_HANGING_MOUNT_NS=1
    exec unshare --user --map-root-user --mount --propagation private \
        "$0" -b "$build" -r "$runs" -s "$seconds" -p "$program"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-hanging.XXXXXX")
share_pid=
cleanup() {
    if [ -n "$share_pid" ]; then
        kill "$share_pid" 2>/dev/null || true
        wait "$share_pid" 2>/dev/null || true
        umount -l "$work/nas" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/prog" "$work/local" "$work/share" "$work/nas"
cp "$program" "$work/prog/vantor"
touch "$work/local/film.mkv" "$work/share/film.mkv"
export QT_QPA_PLATFORM=xcb

# Each start from a fork, LeakSanitizer off: a sanitized build would wait at its end on the
# checks still blocked in the mount.
first_pixels() {  # folder: the settings open the window on it
    printf '[GENERAL]\n_rep_crt=%s\n' "$1" >"$work/prog/vantor.ini"
    ASAN_OPTIONS=detect_leaks=0 "$probe" --timeout $(((seconds + 30) * 1000)) -- \
        "$work/prog/vantor" | sed -n 's/^painted //p'
}

declare -A times
measure() {  # case folder
    local r
    times[$1]=
    first_pixels "$2" >/dev/null  # a warm-up
    for ((r = 0; r < runs; r++)); do
        times[$1]+="$(first_pixels "$2") "
    done
}

measure "no hanging mount" "$work/local"

# Stat the mount point, as mountpoint(1) would, and that look-up waits too: the kernel's
# table tells when it is there.
"$share_fs" "$work/share" "$work/nas" -f --dir-ms=$((seconds * 1000)) \
    --stat-ms=$((seconds * 1000)) 2>/dev/null &
share_pid=$!
for _ in $(seq 100); do
    grep -q " $work/nas " /proc/self/mountinfo && break
    sleep 0.05
done
grep -q " $work/nas " /proc/self/mountinfo || { echo "hanging_mount.sh: share_fs did not mount" >&2; exit 1; }

measure "a mount that does not answer, beside" "$work/local"
measure "the stored folder in that mount" "$work/nas"

echo "## First pixels with a mount that does not answer (outside, $DISPLAY, $runs runs each)"
echo
echo "Every answer of the mount held back $seconds s; from the fork to the window's first pixels."
echo
echo "| start | median | longest |"
echo "|---|---:|---:|"
status=0
for name in "no hanging mount" "a mount that does not answer, beside" "the stored folder in that mount"; do
    read -r -a values <<<"${times[$name]}"
    python3 - "$name" "${values[@]}" <<'PY' || status=1
import statistics, sys
name, *values = sys.argv[1:]
v = [float(x) for x in values]
print(f"| {name} | {statistics.median(v):.0f} ms | {max(v):.0f} ms |")
sys.exit(0 if max(v) < 1000 else 1)
PY
done
echo
[ $status = 0 ] && echo "Every start painted within 1 s." || echo "Some start took 1 s or more."
exit $status
