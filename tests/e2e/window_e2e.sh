#!/usr/bin/env bash
# Starts a copy of the program in a temporary folder beside a tree and clicks "Traiter".
#   traiter: compares the clipboard, read while the program runs, with the lines expected;
#   stop:    clicks "STOP" once the walk has begun: the clipboard holds the lines found so far;
#   quitter: clicks "Quitter" once the walk has begun: the program ends by itself, settings saved.
#   descripteurs: "Traiter" on a deep and wide tree within a limit of 32 descriptors: the
#            program lives on and the clipboard holds every line.
#   window_e2e.sh PROGRAM traiter|stop|quitter|descripteurs
set -euo pipefail
program=$1
scenario=$2

source "$(dirname "$0")/virtual_display.sh"
needs xvfb-run xdotool xclip
on_virtual_display 1920x1080 "$0" "$@"
make_work

base=${work#/}  # the path column of a line: the directory without its first character
formula() { printf '=LIEN.HYPERTEXTE(B%d&C%d&D%d&"/"&E%d&F%d)' "$1" "$1" "$1" "$1" "$1"; }

mkdir "$work/prog"
cp "$program" "$work/prog/vantor"
expected="$work/expected"
: >"$expected"
case "$scenario" in
    traiter)
        tree="$work/arbre"
        mkdir -p "$tree/Films/Saison 1"
        truncate -s 20000000 "$tree/a.mkv"
        truncate -s 1000 "$tree/petit.mkv"  # below the 10 Mo limit
        truncate -s 15000000 "$tree/Films/b.avi"
        truncate -s 12000000 "$tree/Films/Saison 1/c.mkv"
        {
            printf '1\t="/"\t="%s/"\t="arbre"\t="a"\t=".mkv"\t="20 Mo"\t%s\r\n' "$base" \
                "$(formula 1)"
            printf '2\t="/"\t="%s/arbre/"\t="Films"\t="b"\t=".avi"\t="15 Mo"\t%s\r\n' "$base" \
                "$(formula 2)"
            printf '3\t="/"\t="%s/arbre/Films/"\t="Saison 1"\t="c"\t=".mkv"\t="12 Mo"\t%s\r\n' \
                "$base" "$(formula 3)"
        } >"$expected"
        ;;
    stop | quitter)
        tree="$work/grand"
        mkdir "$tree"
        # 1000 files to list among 100,000 that the excluded extensions refuse, so that the
        # walk lasts long enough for a click to land in it.
        (cd "$tree" && for i in $(seq 1000 1999); do truncate -s 11000000 "f$i.mkv"; done)
        (cd "$tree" && seq 100000 199999 | sed 's/$/.tmp/' | xargs touch)
        ;;
    descripteurs)
        tree="$work/profond"
        deep=$tree
        for i in $(seq 1 40); do
            deep="$deep/n$i"
            mkdir -p "$deep"
            truncate -s 11000000 "$deep/p$i.mkv"
        done
        for i in $(seq 1 60); do
            mkdir -p "$tree/large/d$i/sous"
            truncate -s 11000000 "$tree/large/d$i/sous/l$i.mkv"
        done
        ;;
    *)
        echo "unknown scenario $scenario" >&2
        exit 2
        ;;
esac
printf '[GENERAL]\n_rep_crt=%s\n' "$tree" >"$work/prog/vantor.ini"

# The test runner may ask Qt for its offscreen platform; this program needs the real display.
limit=$(ulimit -n)
[ "$scenario" = descripteurs ] && limit=32
(cd "$work" && ulimit -n "$limit" && QT_QPA_PLATFORM=xcb exec ./prog/vantor) &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'V a n t o r' | head -n 1)

clipboard="$work/clipboard"
read_clipboard() { timeout 60 xclip -o -selection clipboard >"$clipboard" 2>/dev/null; }
has_text() { read_clipboard && [ -s "$clipboard" ] && ! cmp -s "$clipboard" "$work/before"; }
: >"$work/before"

if [ "$scenario" != traiter ]; then
    # "Recopier dans le Presse papier..." (1045, 390; 444 x 25) makes the program the clipboard's
    # owner, which answers a read only while it handles its events: in a run, once the walk has
    # begun, since the run's first pause handles none.
    xdotool mousemove --window "$window" 1267 402 click 1
    wait_for 300 has_text
    cp "$clipboard" "$work/before"
fi
# "Traiter" is at 617, 543 (92 x 40); "STOP" at 620, 645 (92 x 25); "Quitter" at 620, 720.
xdotool mousemove --window "$window" 663 563 click 1
if [ "$scenario" = stop ]; then
    read_clipboard
    xdotool mousemove --window "$window" 666 657 click 1
elif [ "$scenario" = quitter ]; then
    read_clipboard
    xdotool mousemove --window "$window" 666 732 click 1
    ended() { [ ! -e "/proc/$pid" ] || grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat"; }
    if ! wait_for 900 ended; then
        echo "FAIL: the program still runs after \"Quitter\"" >&2
        exit 1
    fi
    status=0
    wait "$pid" || status=$?
    pid=
    if [ "$status" -ne 0 ]; then
        echo "FAIL: the program ended with status $status" >&2
        exit 1
    fi
    if ! grep -q '^CheckBox_taille_limite_inf.checked=1' "$work/prog/vantor.ini"; then
        echo "FAIL: the settings were not written" >&2
        cat "$work/prog/vantor.ini" >&2
        exit 1
    fi
    # The program ended owning the clipboard: its keeper serves it until taken.
    wait_for 100 keeper_runs || { echo "FAIL: no clipboard keeper after \"Quitter\"" >&2; exit 1; }
    end_clipboard_keeper
    echo "PASS: $scenario"
    exit 0
fi

if ! wait_for 900 has_text; then
    echo "FAIL: the clipboard did not receive the list" >&2
    exit 1
fi
kill -0 "$pid"  # the program still runs and serves the clipboard

if [ "$scenario" = descripteurs ]; then
    found=$(grep -c $'\r$' "$clipboard" || true)
    if [ "$found" -ne 100 ]; then
        echo "FAIL: $found lines on the clipboard, 100 expected" >&2
        exit 1
    fi
    echo "PASS: $scenario"
    exit 0
fi

if [ "$scenario" = stop ]; then
    # The lines found before the stop: the first entries in the order the walk read them.
    found=$(grep -c $'\r$' "$clipboard" || true)
    if [ "$found" -lt 1 ] || [ "$found" -ge 1000 ]; then
        echo "FAIL: $found lines on the clipboard; the stop should leave between 1 and 999" >&2
        exit 1
    fi
    n=0
    while IFS= read -r name && [ "$n" -lt "$found" ]; do
        n=$((n + 1))
        printf '%d\t="/"\t="%s/"\t="grand"\t="%s"\t=".mkv"\t="11 Mo"\t%s\r\n' "$n" "$base" \
            "${name%.mkv}" \
            "$(formula "$n")" >>"$expected"
    done < <(ls -f "$tree" | grep '\.mkv$')  # unsorted: the order of the directory's reads
    echo "the stop left $found of 1000 lines"
fi

if ! cmp -s "$expected" "$clipboard"; then
    echo "FAIL: the clipboard differs from what was expected" >&2
    diff <(cat -A "$expected") <(cat -A "$clipboard") >&2 || true
    exit 1
fi
echo "PASS: $scenario"
