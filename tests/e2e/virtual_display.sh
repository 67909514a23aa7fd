# Sourced by the end-to-end scripts that drive the window on a virtual X display, with
# wait_for.sh.

# needs TOOL...: the skip status when one of the tools is not installed.
needs() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

# on_virtual_display WIDTHxHEIGHT "$0" "$@": runs the script again, once, on a virtual display
# with a screen of that size.
on_virtual_display() {
    local screen=$1
    shift
    if [ -z "${VANTOR_E2E_DISPLAY:-}" ]; then
        export VANTOR_E2E_DISPLAY=1
        exec xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
    fi
}

# A temporary folder $work, and $pid for the program the script starts: both gone at its end.
make_work() {
    work=$(mktemp -d)
    pid=
    trap cleanup EXIT
}
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}

source "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"
