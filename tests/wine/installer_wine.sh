#!/usr/bin/env bash
# The Windows Installer package under Wine: a silent install into Program Files with its
# Start-menu entry and its entry of Add/Remove Programs (with the version); the installed
# program started, its settings in %APPDATA%\vantor\ after "Quitter", nothing beside it; then a
# silent uninstall that leaves nothing in Program Files.
#   installer_wine.sh BUILD_DIR MSI VERSION
set -euo pipefail
build=$1
msi=$2
version=$3
here=$(dirname "$0")

source "$here/../e2e/virtual_display.sh"
needs wine xvfb-run xdotool
source "$here/wine_session.sh"
wine_display installer "$0" "$@"
# A system on which Vantor was never installed: a new prefix every time.
rm -rf "$build/wine-installer"
wine_session "$build" installer
make_work
trap 'cleanup; end_wine' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

drive_c=$WINEPREFIX/drive_c
installed=$drive_c/Program\ Files/Vantor
# The package installs for all users; Wine's msiexec puts the entry into the user's own Start
# menu all the same, where Windows puts it into that of all users: either is the entry.
menu_entry() {
    find "$drive_c/ProgramData" "$drive_c/users" -ipath '*/Start Menu/Programs/Vantor.lnk' \
        2>/dev/null | head -n 1
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
cp "$msi" "$work/vantor.msi"

(cd "$work" && wine msiexec /i vantor.msi /qn >"$work/install.log" 2>&1) ||
    fail "msiexec /i failed: $(cat "$work/install.log")"
for f in vantor.exe vantor-liste.exe LISEZMOI.txt licences/LICENCE-Vantor.txt \
    licences/Qt/LGPL-3.0-only.txt; do
    [ -f "$installed/$f" ] || fail "Program Files\\Vantor\\$f is not installed"
done
[ -n "$(menu_entry)" ] || fail "no Start-menu entry Vantor.lnk"
wine reg query "$uninstall_key" /s >"$work/arp.txt" 2>/dev/null || true
# The values of a key come in the order of their names: DisplayVersion right after DisplayName.
tr -d '\r' <"$work/arp.txt" | grep -A 1 'DisplayName *REG_SZ *Vantor$' |
    grep -q "DisplayVersion *REG_SZ *$version$" ||
    fail "Add/Remove Programs does not list Vantor $version: $(cat "$work/arp.txt")"

# The installed program keeps its settings in the user's folder.
(cd "$work" && exec wine "C:\\Program Files\\Vantor\\vantor.exe" >"$work/wine.log" 2>&1) &
pid=$!
window=$(find_wine_window 'V a n t o r')
[ -n "$window" ] || fail "the installed program did not open its window"
sleep 1
xdotool mousemove --window "$window" 666 732 click 1  # "Quitter"
ended() { [ ! -e "/proc/$pid" ] || grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat"; }
wait_for 600 ended || fail "the installed program still runs after \"Quitter\""
wait "$pid" || fail "the installed program failed"
pid=
settings=$(find "$drive_c/users" -ipath '*/AppData/Roaming/vantor/vantor.ini' | head -n 1)
[ -n "$settings" ] || fail "no vantor.ini in %APPDATA%\\vantor after \"Quitter\""
[ ! -e "$installed/vantor.ini" ] || fail "the installed program wrote beside itself"

(cd "$work" && wine msiexec /x vantor.msi /qn >"$work/uninstall.log" 2>&1) ||
    fail "msiexec /x failed: $(cat "$work/uninstall.log")"
[ ! -e "$installed" ] || fail "Program Files\\Vantor is left: $(find "$installed")"
[ -z "$(menu_entry)" ] || fail "the Start-menu entry is left: $(menu_entry)"
wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | grep -q 'DisplayName.*Vantor' &&
    fail "Add/Remove Programs still lists Vantor"
echo "PASS: installed, started, settings in %APPDATA%\\vantor, uninstalled"
