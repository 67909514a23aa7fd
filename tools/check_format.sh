#!/usr/bin/env bash
# Fails when a C++ source is not formatted as .clang-format says, with Debian 12's clang-format 14
# (another version lays some lines out differently).
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(clang-format --version)
if [[ $version != *" version 14."* ]]; then
    echo "check_format.sh: needs clang-format 14 (Debian 12), found: $version" >&2
    exit 1
fi
mapfile -d '' sources < <(find platform engine settings ui cli app tests bench \
    \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "==> Not formatted: run clang-format -i on the files above." >&2
    exit 1
fi
echo "==> ${#sources[@]} sources formatted."
