# Sourced by the end-to-end scripts.
# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# The clipboard keeper that a program leaves on $DISPLAY when it ends owning the clipboard.
keeper_runs() { pgrep -f -- "--garde-presse-papier $DISPLAY\$" >/dev/null; }
keeper_gone() { ! keeper_runs; }
# Takes the clipboard from the keeper, which then ends; fails when it does not.
end_clipboard_keeper() {
    # One paste served, and xclip ends too.
    printf 'fin' | xclip -selection clipboard -i -quiet -loops 1 >/dev/null 2>&1 &
    local taker=$!
    local status=0
    if ! wait_for 100 keeper_gone; then
        echo "FAIL: the clipboard keeper is still running once the clipboard is taken" >&2
        status=1
    fi
    timeout 10 xclip -o -selection clipboard >/dev/null 2>&1 || true
    wait "$taker" 2>/dev/null || true
    return "$status"
}
