# Sourced by the Wine tests, after tests/e2e/virtual_display.sh: a virtual display, a Wine prefix
# and a HOME of the test's own under the build folder, a French locale, Wine's menu builder off
# (it would write menu entries into HOME), and at the end every Wine process of that prefix
# ended.

# wine_display NAME "$0" "$@": runs the script again, once, on a virtual 1920 x 1080 display of
# its own. Each test looks for a free display number from a start of its own, so that tests
# that run together do not race for the same one.
wine_display() {
    local name=$1
    shift
    if [ -z "${VANTOR_E2E_DISPLAY:-}" ]; then
        export VANTOR_E2E_DISPLAY=1
        local start=$((200 + $(printf '%s' "$name" | cksum | cut -d' ' -f1) % 400 * 2))
        exec xvfb-run -a -n "$start" -s "-screen 0 1920x1080x24" "$@"
    fi
}
#   wine_session BUILD_DIR NAME   sets WINEPREFIX=BUILD_DIR/wine-NAME, HOME=BUILD_DIR/wine-NAME-home
wine_session() {
    local build=$1 name=$2
    export WINEPREFIX=$build/wine-$name
    export HOME=$build/wine-$name-home
    export WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
    export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME QT_QPA_PLATFORM
    mkdir -p "$HOME"
    # Made once, without a prompt or a display; two tests never make it together. On a loaded
    # machine wineboot now and then fails to start one of its own programs: a prefix that failed
    # is made again once, and a second failure shows wineboot's own words.
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        (
            flock 8
            local log=$build/wine-$name-boot.log
            for attempt in 1 2; do
                [ -f "$WINEPREFIX/system.reg" ] && exit 0
                if DISPLAY= wineboot -i </dev/null >"$log" 2>&1 && DISPLAY= wineserver -w; then
                    exit 0
                fi
                DISPLAY= wineserver -k 2>/dev/null || true
                DISPLAY= wineserver -w 2>/dev/null || true
                [ "$attempt" = 2 ] || rm -rf "$WINEPREFIX"
            done
            echo "FAIL: the Wine prefix $WINEPREFIX could not be made:" >&2
            cat "$log" >&2
            exit 1
        ) 8>"$WINEPREFIX.lock"
    fi
}

# The first visible window named NAME (an xdotool pattern), waited for up to 120 s; empty when
# none came. xdotool ends on an X error when a window goes while it walks the tree, as Wine's
# short-lived start-up windows do: each failed search is simply made again.
find_wine_window() {
    local name=$1 found=
    for _ in $(seq 1200); do
        found=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1) || true
        [ -n "$found" ] && break
        sleep 0.1
    done
    printf '%s' "$found"
}

# Ends every Wine process of this test's prefix, and only those.
end_wine() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
}

# The Windows path of a Unix one (Z: is the root).
dos_path() {
    local p=${1//\//\\}
    printf 'Z:%s' "$p"
}
