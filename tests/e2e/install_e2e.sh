#!/usr/bin/env bash
# Installs a release build into a staging prefix owned by root, checks the installed files,
# runs the installed window as an unprivileged user on a private X server (install_user.sh),
# then builds the Debian package for /usr and checks it without installing it.
#   install_e2e.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "skipped: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || skip "needs root, to install into a prefix owned by root"
for tool in Xvfb xdotool xclip setpriv prlimit desktop-file-validate appstreamcli dpkg-deb \
    lintian readelf; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

# The prefix the build is made for: the same for one build folder from run to run, so that
# only the one file that knows the prefix is built again.
stage=/tmp/vantor-stage-$(printf '%s' "$build" | md5sum | cut -c1-12)
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6

xvfb=
work=$(mktemp -d)
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work" "$stage"
}
trap cleanup EXIT

configure() {
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_BUILD_TESTS=OFF \
        -DVANTOR_SANITIZE=OFF -DVANTOR_DEB=ON -DCMAKE_INSTALL_PREFIX="$1" >"$work/configure.log" ||
        { cat "$work/configure.log" >&2; fail "cannot configure the release build"; }
    cmake --build "$build" -j "$jobs" >"$work/build.log" ||
        { tail -n 40 "$work/build.log" >&2; fail "the release build failed"; }
}

echo "==> Release build for $stage"
configure "$stage"
rm -rf "$stage"
mkdir -m 755 "$stage"
cmake --install "$build" >"$work/install.log" || { cat "$work/install.log" >&2; fail "install"; }
chmod -R go-w "$stage"

echo "==> The installed files"
for f in bin/vantor bin/vantor-liste share/applications/org.vantor.Vantor.desktop \
    share/metainfo/org.vantor.Vantor.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.vantor.Vantor.svg \
    share/icons/hicolor/48x48/apps/org.vantor.Vantor.png share/man/man1/vantor-liste.1.gz \
    share/man/man1/vantor.1.gz share/doc/vantor/copyright share/doc/vantor/changelog.gz \
    share/bash-completion/completions/vantor-liste share/zsh/vendor-completions/_vantor-liste \
    share/fish/vendor_completions.d/vantor-liste.fish; do
    [ -f "$stage/$f" ] || fail "$f is not installed"
done
desktop="$stage/share/applications/org.vantor.Vantor.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the menu entry"
# Debian 12's appstreamcli fails on warnings too.
appstreamcli validate --no-net "$stage/share/metainfo/org.vantor.Vantor.metainfo.xml" ||
    fail "appstreamcli refuses the metainfo file"
grep -q '^\.BI \\-\\-masques ' <<<"$(zcat "$stage/share/man/man1/vantor-liste.1.gz")" ||
    fail "the man page has no options"
# Neither program needs a display to tell its version.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$stage/bin/vantor" --version)" = \
    "vantor $(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
        "$stage/share/metainfo/org.vantor.Vantor.metainfo.xml")" ] ||
    fail "vantor --version does not give the release of the metainfo file"
grep -qx 'vantor-liste 2\.6\.[0-9]*' <<<"$("$stage/bin/vantor-liste" --version)" ||
    fail "vantor-liste --version"

echo "==> The installed window, as a user, on a private X server"
Xvfb -displayfd 3 -ac -nolisten tcp -screen 0 1920x1080x24 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display"
display=":$(head -n 1 "$work/display")"
status=0
"$src/tests/support/as_user.sh" --copy VANTOR_E2E_USER_PART="$here/install_user.sh" \
    --copy VANTOR_E2E_WAIT_FOR="$here/wait_for.sh" -- \
    bash -c 'exec bash "$VANTOR_E2E_USER_PART" "$@"' user-part "$stage" "$display" || status=$?
[ "$status" -eq 0 ] || exit "$status"
[ ! -e "$stage/bin/vantor.ini" ] || fail "a settings file was written into the bin folder"
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=

echo "==> The Debian package, built for /usr"
configure /usr
(cd "$build" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$build"/vantor_*_*.deb)
info=$(dpkg-deb -I "$deb")
grep -q '^ Package: vantor$' <<<"$info" || fail "package name"
depends=$(echo "$info" | sed -n 's/^ Depends: //p')
for p in qt6-translations-l10n fonts-liberation libqt6widgets6 libqt6gui6 libqt6core6 libicu72 libc6 libstdc++6; do
    grep -q "^ *$p\( \|$\)" <<<"${depends//,/$'\n'}" || fail "$p is not a dependency: $depends"
done
grep -q '^ Maintainer: Vantor <vantor@example.org>$' <<<"$info" || fail "maintainer"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/vantor ./usr/bin/vantor-liste ./usr/share/applications/org.vantor.Vantor.desktop \
    ./usr/share/metainfo/org.vantor.Vantor.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.vantor.Vantor.svg \
    ./usr/share/icons/hicolor/48x48/apps/org.vantor.Vantor.png \
    ./usr/share/man/man1/vantor-liste.1.gz ./usr/share/man/man1/vantor.1.gz \
    ./usr/share/doc/vantor/copyright ./usr/share/doc/vantor/changelog.gz \
    ./usr/share/bash-completion/completions/vantor-liste \
    ./usr/share/zsh/vendor-completions/_vantor-liste \
    ./usr/share/fish/vendor_completions.d/vantor-liste.fish ./usr/share/lintian/overrides/vantor; do
    grep -qx "$f" <<<"$contents" || fail "$f is not in the package"
done
outside=$(grep -v -e '^\./usr/' -e '^\./$' <<<"$contents" || true)
[ -z "$outside" ] || fail "files outside /usr in the package: $outside"
entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/org.vantor.Vantor.desktop)
grep -qx 'Exec=/usr/bin/vantor' <<<"$entry" || fail "the packaged menu entry does not start /usr/bin/vantor"
# The package's programs use the shared C++ runtime that Debian keeps up to date (Policy 4.13).
dpkg-deb -x "$deb" "$work/unpacked"
for program in vantor vantor-liste; do
    readelf -d "$work/unpacked/usr/bin/$program" | grep -q 'NEEDED.*\[libstdc++\.so\.6\]' ||
        fail "$program in the package does not use the shared libstdc++"
done

echo "==> lintian --pedantic on the package"
# No error and no warning; the package's own overrides give the reason for each info tag kept.
lintian -I -E --pedantic --show-overrides --fail-on error,warning "$deb" 2>&1 |
    grep -v '^running with root privileges' | tee "$work/lintian.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian finds errors or warnings in the package"

echo "==> cpack refuses a package from a build not made for it"
cmake -S "$src" -B "$work/plain" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_BUILD_TESTS=OFF \
    -DVANTOR_BUILD_UI=OFF >"$work/plain.log" 2>&1 || { cat "$work/plain.log" >&2; fail "configure"; }
if (cd "$work/plain" && cpack -G DEB >"$work/plain-cpack.log" 2>&1); then
    fail "cpack made a package from a build without -DVANTOR_DEB=ON"
fi
grep -q 'VANTOR_DEB=ON' "$work/plain-cpack.log" || { cat "$work/plain-cpack.log" >&2; fail "cpack's refusal"; }
echo "PASS: installed, run as a user, packaged"
