#!/usr/bin/env bash
# The window program's command line without any display: --help and --version answer on
# standard output with 0; an unknown option or an argument too many is refused with 2 and a
# French message; an option of Qt's goes to Qt, which then tells of the platform it cannot load.
#   command_line_e2e.sh VANTOR
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# run ARGS...: sets status, out and err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS=handle_abort=0 \
        "$program" "$@" >"$work/out" 2>"$work/err" </dev/null
    status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}
expect() {
    local what=$1 wanted=$2 stream=$3 pattern=$4
    if [ "$status" -ne "$wanted" ] || ! grep -qE -- "$pattern" <<<"$stream"; then
        echo "FAIL: $what: status $status; out: $out; err: $err"
        failed=1
    fi
}

for help in --help -h; do
    run "$help"
    expect "$help" 0 "$out" '^Usage : vantor '
    [ -z "$err" ] || { echo "FAIL: $help writes on standard error: $err"; failed=1; }
done
run --version
expect --version 0 "$out" '^vantor [0-9]+\.[0-9]+\.[0-9]+$'
run --vite
expect "an unknown option" 2 "$err" '^vantor : option inconnue : --vite$'
grep -q 'Essayez « vantor --help »' <<<"$err" || { echo "FAIL: no hint: $err"; failed=1; }
[ -z "$out" ] || { echo "FAIL: a refused option writes on standard output"; failed=1; }
run /tmp
expect "an argument too many" 2 "$err" '^vantor : argument en trop : /tmp$'
run -style
expect "a Qt option without its value" 2 "$err" "^vantor : l'option -style attend une valeur$"
run -platform offscreen -reverse -style
expect "a Qt option without its value, after others" 2 "$err" "-style attend une valeur"
# Qt reads -platform's value only as the next argument.
run -platform=offscreen
expect "a value that Qt would not read" 2 "$err" '^vantor : option inconnue : -platform=offscreen$'
# Qt's option reaches Qt: it looks for the platform named, with one dash or two, and fails.
for form in "-platform vantor-absent" "--platform vantor-absent"; do
    # shellcheck disable=SC2086
    run $form
    [ "$status" -ne 0 ] && grep -q 'vantor-absent' <<<"$err" ||
        { echo "FAIL: $form did not reach Qt: status $status; $err"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "PASS: the window program's command line"
exit "$failed"
