#!/usr/bin/env bash
# Sources the bash completion of vantor-liste and asks it for completions as bash does, with the
# words of a command line; every option of the lister's --help must be offered.
#   completion_test.sh COMPLETION LISTER
set -uo pipefail
export LC_ALL=C
# shellcheck source=/dev/null
source "$1"
lister=$(realpath "$2")
failed=0

complete -p vantor-liste | grep -q -- '-F _vantor_liste' || { echo "FAIL: not registered"; exit 1; }

# The completions of the last of the words, sorted, on one line.
completions() {
    COMP_WORDS=(vantor-liste "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _vantor_liste vantor-liste "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    if [ ${#COMPREPLY[@]} -gt 0 ]; then printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '; fi
}
check() {
    local expected=$1
    shift
    local got
    got=$(completions "$@")
    if [ "$got" != "$expected" ]; then
        echo "FAIL: vantor-liste $*<TAB> gives \"$got\", not \"$expected\""
        failed=1
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/films/saison 1" "$work/films/séries" "$work/fichiers"
touch "$work/films/a.mkv"
cd "$work" || exit 1

check "--masques" --mas
check "--sans-extensions-exclues --sans-fichiers-acceptes --sans-taille-min" --sans
check "anglais excel libreoffice" --tableur ""
check "anglais" --tableur an
# "--tableur=ex", broken at "=" as COMP_WORDBREAKS does by default, and whole without it.
check "excel" --tableur = ex
check "excel" --tableur=ex
check "fichiers repertoires tous" --type ""
check "aucun tous" --sous-repertoires ""
check "" --masques ""
check "" --max-lignes ""
# Directories only, spaces and accents kept; after "--", even a word that starts with a dash.
check "films/saison 1 films/séries" films/s
check "fichiers films" --masques '*.mkv' f
mkdir -- "-d"
check "-d" -- -
check "" films/a.mk

options=$("$lister" --help | grep -o '^  --[a-z0-9-]*' | tr -d ' ' | sort | paste -sd ' ')
[ -n "$options" ] || { echo "FAIL: no option in the lister's --help"; exit 1; }
check "$options" --

[ "$failed" -eq 0 ] && echo "PASS: the bash completion of vantor-liste"
exit "$failed"
