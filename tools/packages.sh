# Sourced by ./run, ./test and bench/compare.sh: installs the Debian packages that are missing,
# and only those.

# Packages needed to build Vantor and run it, Qt's French texts included, and the fonts whose
# metrics the window's design needs; fontconfig's headers, for the start-up that reads its
# configuration ahead of the window.
VANTOR_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libicu-dev libxcb1-dev
    fonts-liberation fonts-dejavu-core qt6-translations-l10n libfontconfig-dev)
# Packages the tests need on top: GoogleTest, a virtual display, a clicker, a clipboard reader,
# clang with its libFuzzer runtime for the fuzz targets, clang-format for the format check, and
# for the installed program's test the checkers of its menu entry and metainfo and what CPack
# needs to make and read a .deb (dpkg-shlibdeps, file); LibreOffice Calc with its French
# interface, the locales and Python for the paste check; pgrep to find the clipboard keeper;
# ccache, through which ./test compiles; lintian for the package, and man for the man pages' check;
# the desktop styles and the GTK theme the window is tested under; a window manager, with xprop
# and xwininfo for the place of its frame, for the pictures of docs/.
VANTOR_TEST_PACKAGES=(ccache libgtest-dev libgmock-dev xvfb xauth xdotool xclip clang libclang-rt-dev
    clang-format desktop-file-utils appstream dpkg-dev file lintian man-db
    libreoffice-calc-nogui libreoffice-l10n-fr locales python3 procps fuse3 libfuse3-dev pkg-config
    adwaita-qt6 qt6-gtk-platformtheme openbox x11-utils)
# Packages bench/compare.sh needs: the other tools it times, and what times them; XCB's DAMAGE,
# XFixes and XTest for the measures from outside the process.
VANTOR_BENCH_PACKAGES=(hyperfine bfs fd-find time python3 libbenchmark-dev xvfb xauth fuse3
    libfuse3-dev pkg-config libxcb-damage0-dev libxcb-xfixes0-dev libxcb-xtest0-dev)
# Packages the Windows suite needs: the mingw-w64 cross-compiler (which also checks the window's
# code against Qt's headers), GoogleTest's source to build for it, and Wine to run the result.
VANTOR_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine64 wine)
# For the window on Windows: dpkg-source to unpack Debian's Qt source (tools/qt6_mingw.sh),
# wixl for the .msi and msitools to read it back, xwd for the Wine tests' looks at the window's
# pixels.
VANTOR_WINDOWS_PACKAGES+=(dpkg-dev wixl msitools x11-apps)

vantor_install_missing() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        echo "==> Every package needed is installed."
        return 0
    fi
    echo "==> Installing missing Debian packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "error: these packages are missing and you are not root: ${missing[*]}" >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    # Another install (a second ./test, the desktop's updater) may hold dpkg's lock: wait for it
    # rather than fail.
    local lock=(-o DPkg::Lock::Timeout=900)
    "${sudo[@]}" apt-get "${lock[@]}" update -q
    "${sudo[@]}" apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# Generates a locale such as fr_FR.UTF-8 (the paste check's French interface) when the system
# lacks it.
vantor_make_locale() {
    local name=$1 lang=${1%%.*}
    if locale -a 2>/dev/null | grep -qix "$lang\.utf-\?8"; then
        return 0
    fi
    echo "==> Generating the $name locale"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    if grep -q "^# *$name UTF-8" /etc/locale.gen 2>/dev/null; then
        "${sudo[@]}" sed -i "s/^# *$name UTF-8/$name UTF-8/" /etc/locale.gen
    elif ! grep -q "^$name UTF-8" /etc/locale.gen 2>/dev/null; then
        echo "$name UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${sudo[@]}" locale-gen >/dev/null
}
