#!/usr/bin/env bash
# tools/qt6_mingw.sh reads Debian's source index through an apt configuration of its own: the
# qt6-base source of the host Qt's version is found there, and the system's apt configuration,
# package lists and caches are the same afterwards (an update that overrode only the source list
# would have replaced the system's lists with the source index).
#   qt_source_apt.sh QT6_MINGW_SH
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every file of apt's own, with its size and time; dpkg's lock files, which any package install
# touches, left out.
apt_state() {
    find /etc/apt /var/lib/apt /var/cache/apt -xdev \( -type f -o -type l \) \
        -not -name lock -not -path '/var/cache/apt/archives/*' -printf '%p %s %T@\n' 2>/dev/null |
        sort
}
apt_state >"$work/before"
if ! "$script" --source-uris "$work/apt" >"$work/uris" 2>"$work/err"; then
    cat "$work/err"
    echo "skipped: the source index cannot be read here (no network?)"
    exit 77
fi
apt_state >"$work/after"
if ! cmp -s "$work/before" "$work/after"; then
    echo "FAIL: the system's apt files changed:" >&2
    diff "$work/before" "$work/after" >&2 || true
    exit 1
fi
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
grep -q "qt6-base_${version#*:}\.dsc" "$work/uris" || {
    echo "FAIL: no qt6-base $version source in the private index:" >&2
    cat "$work/uris" >&2
    exit 1
}
[ -n "$(ls "$work/apt/lists")" ] || { echo "FAIL: the private lists are empty" >&2; exit 1; }
echo "PASS: qt6-base $version found; the system's apt files unchanged"
