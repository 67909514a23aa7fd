#!/usr/bin/env bash
# Compiles every file of the window (ui/, app/) for Windows with mingw-w64, syntax only: Debian
# has no Qt for mingw, so Qt's Linux headers stand in and nothing is linked. The navigator's
# windows/ folder takes the place of posix/. Fails on an error; warnings are shown only.
#   tools/check_window_mingw.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}

cxx=x86_64-w64-mingw32-g++-posix
qt=$(find /usr/include -maxdepth 2 -type d -name qt6 -print -quit)
if ! command -v "$cxx" >/dev/null || [ -z "$qt" ]; then
    echo "check_window_mingw.sh: needs $cxx and Qt 6's headers" >&2
    exit 1
fi
# The definitions platform/CMakeLists.txt gives every Windows build, the version that
# cmake/install.cmake gives the programs, and those of Qt's targets.
version=$(sed -n 's/^project(Vantor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic
    -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX -DVANTOR_VERSION="\"$version\""
    -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB
    -I. -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" -isystem "$qt/QtWidgets")

mapfile -t files < <(find ui app \( -name '*.cpp' -o -name '*.h' \) -not -path 'ui/navigator/posix/*' | sort)
log=$(mktemp -d "${TMPDIR:-/tmp}/vantor-mingw.XXXXXX")
trap 'rm -rf "$log"' EXIT
export cxx log
# Each file through a one-line unit that includes it, so that a header is checked on its own too.
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -I{} bash -c '
    f=$1
    if ! printf "#include \"%s\"\n" "$f" | "$cxx" "${@:2}" -x c++ - 2>"$log/${f//\//_}.err"; then
        touch "$log/${f//\//_}.failed"
    fi' _ {} "${flags[@]}"

failed=0
for f in "${files[@]}"; do
    err=$log/${f//\//_}
    if [ -f "$err.failed" ]; then
        echo "==> $f does not compile for Windows:" >&2
        failed=$((failed + 1))
    fi
    cat "$err.err" >&2
done
if [ "$failed" -gt 0 ]; then
    echo "==> $failed of ${#files[@]} window files do not compile for Windows." >&2
    exit 1
fi
echo "==> ${#files[@]} window files compile for Windows (syntax only)."
