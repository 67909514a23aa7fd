#!/usr/bin/env bash
# Builds a static Qt 6 for 64-bit Windows (mingw-w64, posix threads) from Debian's own qt6-base
# source, of the version the host's Qt tools have, and installs it into a cache outside the clone:
#   ${XDG_CACHE_HOME:-~/.cache}/vantor/qt6-mingw-<Qt version>-gcc<version>-<options hash>
# The cache's name changes with the Qt version, the compiler and the options below, so a change of
# any of them builds a new one; clean clones and CI runs on the same machine share it. It is built
# aside and renamed into place once complete, under a lock, so no run sees a half-built cache.
#
# Usage: tools/qt6_mingw.sh [--print-dir | --source-uris DIR]
#   (jobs: CMAKE_BUILD_PARALLEL_LEVEL, else nproc)
#   --print-dir prints the cache's folder and builds nothing;
#   --source-uris DIR reads the source index through the private apt configuration made in DIR
#   and prints where the qt6-base source would be fetched from, without fetching it.
# On success the last line of standard output is the cache's folder.
set -euo pipefail

triplet=x86_64-w64-mingw32
cc=$triplet-gcc-posix
cxx=$triplet-g++-posix
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
host_qt_package=qt6-base-dev

# What is left out keeps the build short: the window needs Core, Gui, Widgets, the Windows platform
# plugin and the styles. Three features may not move: tabletevent needs wintab.h, which Debian's
# source lacks, the Windows platform plugin of 6.4 does not compile without opengl, nor link
# without direct2d (Qt Gui leaves its DirectWrite font database out with it, which the plugin
# still calls). The window shows no pictures but its own PNG ones.
qt_options=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON
    -DFEATURE_direct2d=ON -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_vulkan=OFF -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF
)

say() { printf '==> qt6-mingw: %s\n' "$*" >&2; }
fail() {
    printf 'error: qt6-mingw: %s\n' "$*" >&2
    exit 1
}

host_version=$(dpkg-query -W -f='${Version}' "$host_qt_package" 2>/dev/null) ||
    fail "the host's Qt ($host_qt_package) is not installed"
qt_version=${host_version#*:}
qt_version=${qt_version%%[+-]*}
command -v "$cxx" >/dev/null || fail "$cxx not found (package g++-mingw-w64-x86-64-posix)"
# The compiler says only "12-posix" of itself: its package has the full version.
gcc_package=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null) ||
    fail "g++-mingw-w64-x86-64-posix is not installed"
gcc_version=${gcc_package%%-*}
options_hash=$(printf '%s\n' "$host_version" "$gcc_package" "${qt_options[@]}" | sha256sum | cut -c1-10)

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/vantor
name=qt6-mingw-$qt_version-gcc$gcc_version-$options_hash
final=$cache_root/$name

# A private apt configuration: the machine's own Debian sources turned into deb-src, with lists,
# caches and state of its own, so that the system's lists and caches stay as they were. The
# system's apt.conf.d (proxy, access) is still read, as apt-get reads it by default.
make_private_apt() {
    local aptdir=$1 f
    mkdir -p "$aptdir/sources.list.d" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$aptdir/sources.list"
    else
        : >"$aptdir/sources.list"
    fi
    for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        case $f in
            *.list)
                sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$aptdir/sources.list.d/${f##*/}"
                ;;
            *.sources) sed 's/^Types:.*$/Types: deb-src/I' "$f" >"$aptdir/sources.list.d/${f##*/}" ;;
        esac
    done
    apt_private=(
        -o "Dir::Etc::SourceList=$aptdir/sources.list"
        -o "Dir::Etc::SourceParts=$aptdir/sources.list.d"
        -o "Dir::State::Lists=$aptdir/lists"
        -o "Dir::Cache=$aptdir/cache"
        -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
        -o "APT::Sandbox::User=root"
        -o "Acquire::Languages=none"
    )
    [ "$(id -u)" -eq 0 ] || apt_private+=(-o "Debug::NoLocking=true")
}

if [ "${1:-}" = --source-uris ]; then
    [ -n "${2:-}" ] || fail "--source-uris needs a folder"
    make_private_apt "$2"
    apt-get "${apt_private[@]}" update >"$2/update.log" 2>&1 ||
        fail "the private apt configuration could not read the source index (log: $2/update.log)"
    apt-get "${apt_private[@]}" source --print-uris --only-source "qt6-base=$host_version"
    exit 0
fi
if [ "${1:-}" = --print-dir ]; then
    echo "$final"
    exit 0
fi
if [ -f "$final/vantor-qt.done" ]; then
    echo "$final"
    exit 0
fi

mkdir -p "$cache_root"
exec 9>"$cache_root/$name.lock"
if ! flock -n 9; then
    say "another run is building $name; waiting for it"
    flock 9
fi
if [ -f "$final/vantor-qt.done" ]; then
    echo "$final"
    exit 0
fi

work=$cache_root/$name.work
logs=$cache_root/$name.logs
rm -rf "$work" "$final"
mkdir -p "$work" "$logs"
started=$(date +%s)
say "building Qt $qt_version for Windows ($cxx $gcc_version, $jobs jobs) into $final"
say "logs in $logs"

# Runs one step with its output in its own log; a failure names the step and the log.
step() {
    local label=$1 log=$logs/$2.log
    shift 2
    local t0
    t0=$(date +%s)
    say "$label"
    if ! "$@" >"$log" 2>&1; then
        tail -n 20 "$log" >&2 || true
        fail "step '$label' failed; its log: $log"
    fi
    say "  done in $(($(date +%s) - t0)) s"
}

aptdir=$work/apt
make_private_apt "$aptdir"

step "reading the source index through a private apt configuration" apt-update \
    apt-get "${apt_private[@]}" update
mkdir -p "$work/src"
fetch_source() {
    cd "$work/src"
    apt-get "${apt_private[@]}" source --only-source "qt6-base=$host_version" ||
        apt-get "${apt_private[@]}" source --only-source qt6-base
}
step "fetching and unpacking Debian's qt6-base $host_version" apt-source fetch_source
srcdir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$srcdir" ] || fail "no qt6-base source folder in $work/src (log: $logs/apt-source.log)"
got=$(sed -n 's/^Version: //p' "$work"/src/*.dsc | head -n 1)
[ "${got%%[+-]*}" = "$qt_version" ] ||
    fail "the source has Qt ${got:-?}, the host's tools $qt_version (log: $logs/apt-source.log)"

step "configuring qtbase (static, Release, features trimmed)" configure \
    cmake -S "$srcdir" -B "$work/build" -G Ninja \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_RC_COMPILER="$triplet-windres" \
    -DCMAKE_FIND_ROOT_PATH="/usr/$triplet" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$final" \
    "${qt_options[@]}"
step "compiling qtbase" build cmake --build "$work/build" --parallel "$jobs"
stage=$work/stage
step "installing into a staging folder" install env DESTDIR="$stage" cmake --install "$work/build"

# Qt's French texts: the host's own file, of the same Qt version.
translations=$stage$final/translations
mkdir -p "$translations"
fr=/usr/share/qt6/translations/qtbase_fr.qm
[ -f "$fr" ] || fail "$fr not found (package qt6-translations-l10n)"
cp "$fr" "$translations/"
# The licences that ship with a program built on this Qt, and where its source came from.
mkdir -p "$stage$final/licenses"
for f in "$srcdir"/LICENSE* "$srcdir"/LICENSES/*; do
    [ -f "$f" ] && cp "$f" "$stage$final/licenses/"
done
cp "$srcdir/debian/copyright" "$stage$final/licenses/debian-copyright" 2>/dev/null || true
basename "$work"/src/*.dsc >"$stage$final/vantor-qt-source"
printf '%s\n' "$cxx $gcc_version" "${qt_options[@]}" >"$stage$final/vantor-qt-options"

# The processor time of every step, for a machine with fewer cores than this one: children's
# user and system time, as the shell's `times` gives it (its second line; not in a subshell,
# whose children are none).
times >"$work/times"
cpu=$(sed -n 2p "$work/times")
printf 'wall %s s; processor (user, system) %s; %s jobs\n' "$(($(date +%s) - started))" "$cpu" \
    "$jobs" >"$stage$final/vantor-qt-build-time"
mv "$stage$final" "$final"
touch "$final/vantor-qt.done"
rm -rf "$work"
say "Qt $qt_version for Windows ready in $(($(date +%s) - started)) s (processor time $cpu): $final"
echo "$final"
