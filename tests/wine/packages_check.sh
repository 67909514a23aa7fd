#!/usr/bin/env bash
# What a Windows user downloads: the zip holds the two programs, the French read-me with CR LF,
# the licences and where the source is; the .msi is a 64-bit package of that version.
#   packages_check.sh ZIP MSI VERSION
set -euo pipefail
zip=$1
msi=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$work" && cmake -E tar xf "$zip")
top=$work/vantor-$version
for f in vantor.exe vantor-liste.exe LISEZMOI.txt licences/LICENCE-Vantor.txt \
    licences/Qt/LGPL-3.0-only.txt licences/Qt/debian-copyright.txt \
    licences/MinGW-w64/mingw-w64-copyright.txt licences/MinGW-w64/gcc-copyright.txt; do
    [ -s "$top/$f" ] || fail "the zip has no $f"
done
readme=$top/LISEZMOI.txt
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || fail "LISEZMOI.txt is not CR LF"
for text in "Vantor $version" "%APPDATA%\\vantor\\vantor.ini" "qt6-base" "--utf8" "LGPL"; do
    grep -qF -- "$text" "$readme" || fail "LISEZMOI.txt does not say $text"
done
grep -q "qt6-base, version [0-9]" "$readme" || fail "LISEZMOI.txt names no Qt source version"
grep -q "@[A-Z_]*@" "$readme" && fail "LISEZMOI.txt keeps a placeholder"

# The summary of the .msi: 64-bit, and the version in its properties.
msiinfo suminfo "$msi" | grep -q '^Template: x64;' || fail "the .msi is not a 64-bit package"
msiinfo export "$msi" Property | grep -q "^ProductVersion"$'\t'"$version" ||
    fail "the .msi is not version $version"
echo "PASS: the zip and the .msi of Vantor $version"
