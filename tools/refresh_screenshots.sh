#!/usr/bin/env bash
# Makes the pictures of docs/ anew; run by hand, never by the tests. The window after a run
# (docs/screenshot.png), and the window just opened on two screens smaller than it and on a large
# one at scale factor 2 (docs/screenshot-*.png), each under a virtual X display of that size. The
# end-to-end tests take the latter pictures at every run too, under build/ only.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
vantor_install_missing "${VANTOR_BUILD_PACKAGES[@]}" "${VANTOR_TEST_PACKAGES[@]}"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target vantor grab_screen window_startup_test
build=build/sanitize
export LC_ALL=C.UTF-8 LSAN_OPTIONS=suppressions=$PWD/tests/e2e/lsan.supp

echo "==> docs/screenshot.png"
xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb \
    VANTOR_SCREENSHOT="$PWD/docs/screenshot.png" "$build/tests/ui/window/window_startup_test" \
    screenshot >/dev/null

pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
for screen in 1366x768 1920x1080-scale2 3840x2160-scale2; do
    echo "==> docs/screenshot-$screen.png"
    tests/e2e/small_screen_e2e.sh "$build/app/vantor" "$build/tests/e2e/grab_screen" \
        "$pictures" "$screen" >/dev/null
    cp "$pictures/screenshot-$screen.png" "docs/screenshot-$screen.png"
done
