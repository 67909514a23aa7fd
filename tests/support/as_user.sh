#!/usr/bin/env bash
# Runs a command as an unprivileged user, so that permissions bite even when the tests run as
# root (as CI does). Usage:
#
#   tests/support/as_user.sh [--copy VAR=FILE]... -- COMMAND [ARG]...
#
# COMMAND, when it is a path to a file, and every FILE are copied into a fresh folder outside
# any private home (the build tree may sit in /root); VAR is set to the copy's path. The command
# runs there with HOME and TMPDIR in a folder of the user's own, removed afterwards with its
# modes restored, whatever the command left behind.
#
# Root switches to $VANTOR_TEST_USER (default: nobody). Anyone else already is unprivileged and
# runs the command as is. Where no switch is possible, the script says why and exits 77, which
# ctest takes as a skip (SKIP_RETURN_CODE).
set -euo pipefail

skip() {
    echo "as_user.sh: skipped: $*" >&2
    exit 77
}

copies=()
while [ $# -gt 0 ]; do
    case "$1" in
        --copy)
            [ $# -ge 2 ] || { echo "as_user.sh: --copy needs VAR=FILE" >&2; exit 2; }
            copies+=("$2")
            shift 2
            ;;
        --) shift; break ;;
        *) echo "as_user.sh: unknown argument $1 (the command goes after --)" >&2; exit 2 ;;
    esac
done
[ $# -gt 0 ] || { echo "as_user.sh: no command given" >&2; exit 2; }

user="${VANTOR_TEST_USER:-nobody}"
switch=()
if [ "$(id -u)" -eq 0 ]; then
    id "$user" >/dev/null 2>&1 || skip "no user $user to run as"
    command -v setpriv >/dev/null 2>&1 || skip "setpriv (util-linux) is missing"
    [ "$(id -u "$user")" -ne 0 ] || skip "$user is root"
    switch=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups
        --reset-env)
fi

# Not $TMPDIR: root's may be private.
top="$(mktemp -d /tmp/vantor-as-user.XXXXXX)"
cleanup() {
    # Whatever modes a test left, the owner gets them back so that the folder can go.
    chmod -R u+rwX "$top" 2>/dev/null || true
    rm -rf "$top"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
chmod 755 "$top"
mkdir -m 755 "$top/bin"
mkdir -m 700 "$top/home"
if [ ${#switch[@]} -gt 0 ]; then
    chown "$user:$(id -gn "$user")" "$top/home"
fi

vars=()
for c in ${copies[@]+"${copies[@]}"}; do
    var="${c%%=*}"
    file="${c#*=}"
    [ -f "$file" ] || { echo "as_user.sh: no file $file" >&2; exit 2; }
    cp "$file" "$top/bin/"
    vars+=("$var=$top/bin/$(basename "$file")")
done
cmd=("$@")
if [[ "${cmd[0]}" == */* ]] && [ -f "${cmd[0]}" ]; then
    cp "${cmd[0]}" "$top/bin/"
    cmd[0]="$top/bin/$(basename "${cmd[0]}")"
fi

# setpriv --reset-env keeps only a few variables: carry over what the tests rely on.
keep=()
for v in LANG LC_ALL ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS GTEST_OUTPUT; do
    if [ -n "${!v+x}" ]; then
        keep+=("$v=${!v}")
    fi
done
cd "$top/home"
if [ ${#switch[@]} -gt 0 ]; then
    # A system that refuses the switch (no capability in a container) skips rather than fails.
    "${switch[@]}" true 2>/dev/null || skip "cannot switch to $user here"
    if [[ "${cmd[0]}" == /* ]]; then
        # access() also says no for a file system mounted noexec.
        "${switch[@]}" test -x "${cmd[0]}" || skip "$user cannot run ${cmd[0]}"
    fi
fi
status=0
${switch[@]+"${switch[@]}"} env ${keep[@]+"${keep[@]}"} ${vars[@]+"${vars[@]}"} \
    HOME="$top/home" TMPDIR="$top/home" "${cmd[@]}" || status=$?
exit "$status"
