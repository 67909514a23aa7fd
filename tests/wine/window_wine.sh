#!/usr/bin/env bash
# The real vantor.exe under Wine on a virtual X display, driven with xdotool and read through
# the clipboard (Wine bridges it to X) with xclip, and through its settings file.
#   premier_demarrage: no settings file: "Quitter" writes it beside vantor.exe, at its folder;
#   traiter:    a tree with accents, dots and a file over 4 GiB: the clipboard's rows are
#               vantor-liste.exe's output for the same tree, byte for byte once decoded;
#   navigateur: a double click into a folder: the file list and Label2 follow at once, Label1
#               and the stored directory at the next mouse move, and "Traiter" takes that folder;
#   stop:       STOP during a long walk, then the reset command and a whole run;
#   echap:      Esc during a long walk, once the window itself holds the focus;
#   fermeture:  the close box ends the program and writes nothing.
#   window_wine.sh BUILD_DIR VANTOR_EXE LISTER_EXE SCENARIO
set -euo pipefail
build=$1
program=$2
lister=$3
scenario=$4
here=$(dirname "$0")

source "$here/../e2e/virtual_display.sh"
needs wine xvfb-run xdotool xclip xwd iconv
source "$here/wine_session.sh"
wine_display "window-$scenario" "$0" "$@"
wine_session "$build" "window-$scenario"
make_work
trap 'cleanup; end_wine' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir "$work/prog"
cp "$program" "$work/prog/vantor.exe"
ini=$work/prog/vantor.ini
# A settings file as a user may have written it: the ANSI code page, CR LF.
write_settings() { printf '[GENERAL]\r\n%s\r\n' "$1" | iconv -f UTF-8 -t CP1252 >"$ini"; }
# The settings file as text: Vantor makes it in UTF-16 with its byte-order mark, and the system
# keeps the ANSI code page of a file that has none.
settings_text() {
    if head -c 2 "$ini" | cmp -s - <(printf '\xff\xfe'); then
        iconv -f UTF-16 -t UTF-8 "$ini" | tr -d '\r'
    else
        iconv -f CP1252 -t UTF-8 "$ini" | tr -d '\r'
    fi
}

start() {
    (cd "$work" && exec wine "$work/prog/vantor.exe" >"$work/wine.log" 2>&1) &
    pid=$!
    window=$(find_wine_window 'V a n t o r')
    [ -n "$window" ] || fail "the window did not open"
    # The window's controls are placed from the top left corner of its client area, which is
    # where Wine's X window begins; wait until it shows its controls.
    sleep 1
}
# A click or a move at a place of the client area.
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
move_to() { xdotool mousemove --window "$window" "$1" "$2"; }
ended() { [ ! -e "/proc/$pid" ] || grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat"; }
wait_end() {
    wait_for 600 ended || fail "the program still runs"
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
# The summary box is titled with the program's name.
box() { xdotool search --onlyvisible --name '^Vantor$' 2>/dev/null | head -n 1; }
has_box() { [ -n "$(box)" ]; }
close_box() {
    xdotool windowfocus --sync "$(box)" key --clearmodifiers Return
    gone() { ! has_box; }
    wait_for 100 gone || fail "the summary box stays open"
}
# Wine gives X the clipboard's text with LF line ends: each gets its CR back, as Windows holds it.
read_clipboard() {
    { timeout 20 xclip -o -selection clipboard 2>/dev/null || true; } | sed 's/$/\r/' >"$work/clipboard"
}
# A digest of a rectangle of the window's pixels.
pixels() { xwd -silent -id "$window" | "$here/screen_crop.py" "$@"; }

# Places in the client area (left, top of the design's table).
traiter=(663 563)   # SpeedButton1, 617, 543, 92 x 40
stop=(666 657)      # Button6
aide=(666 694)      # Button5
quitter=(666 732)   # SpeedButton2
reset=(684 619)     # SpeedButton_initialisation

case "$scenario" in
    premier_demarrage)
        start
        click_at "${quitter[@]}"
        wait_end
        [ -f "$ini" ] || fail "no settings file beside vantor.exe after \"Quitter\""
        head -c 2 "$ini" | cmp -s - <(printf '\xff\xfe') ||
            fail "the settings file has no UTF-16 byte-order mark"
        text=$(settings_text)
        expected_dir=$(dos_path "$work/prog")
        grep -qxF "_rep_crt=$expected_dir" <<<"$text" ||
            fail "the stored directory is not the program's folder $expected_dir: $text"
        for line in "[GENERAL]" "edit3.text=VTS_01_1.VOB" "CheckBox_taille_limite_inf.checked=1" \
            "RadioGroup_sous_rep_recursif.ItemIndex=1" "RadioGroup_que_fic_ou_non.ItemIndex=0"; do
            grep -qxF "$line" <<<"$text" || fail "no line $line in the settings: $text"
        done
        ;;

    traiter)
        tree=$work/Vidéos
        mkdir -p "$tree/Été 1999/a.b.c" "$tree/.cachés" "$tree/Films d'été"
        truncate -s 12000000 "$tree/Été 1999/Été 1999.mkv"
        truncate -s 12000000 "$tree/Été 1999/petit.mkv"
        truncate -s 5000000000 "$tree/Été 1999/a.b.c/grand.film.mkv"  # over 4 GiB, sparse
        truncate -s 4294967296 "$tree/Films d'été/juste 4 Gio.avi"
        truncate -s 30000000 "$tree/.cachés/..mkv"
        truncate -s 30000000 "$tree/Films d'été/sans extension"
        truncate -s 1000 "$tree/Films d'été/trop petit.mkv"
        truncate -s 20000000 "$tree/Films d'été/notes.txt.TMP"
        write_settings "_rep_crt=$(dos_path "$tree")"
        (cd "$work" && wine "$lister" --utf8 "$(dos_path "$tree")" >"$work/expected" 2>/dev/null)
        (cd "$work" && wine "$lister" "$(dos_path "$tree")" 2>/dev/null |
            iconv -f CP1252 -t UTF-8 >"$work/expected-ansi")
        cmp -s "$work/expected" "$work/expected-ansi" ||
            fail "the lister's --utf8 output differs from its ANSI output decoded"
        [ "$(grep -c $'\r$' "$work/expected")" -eq 6 ] || fail "the lister did not list 6 rows"
        start
        click_at "${traiter[@]}"
        wait_for 600 has_box || fail "no summary box after \"Traiter\""
        read_clipboard
        if ! cmp -s "$work/expected" "$work/clipboard"; then
            diff <(cat -A "$work/expected") <(cat -A "$work/clipboard") >&2 || true
            fail "the clipboard's rows are not the lister's"
        fi
        close_box
        ;;

    navigateur)
        parent=$work/parent
        mkdir -p "$parent/enfant"
        for f in un deux trois; do truncate -s 12000000 "$parent/$f.mkv"; done
        truncate -s 12000000 "$parent/enfant/seul.mkv"
        write_settings "_rep_crt=$(dos_path "$parent")"
        start
        # The directory list (4, 192; item height 16) shows the chain from Z:\ down to the
        # folder, then its subfolders: "enfant" is the row after the chain.
        depth=$(tr -cd / <<<"$parent" | wc -c)
        row=$((depth + 1))
        enfant=(60 $((192 + 2 + row * 16 + 8)))
        label1=(14 75 400 12)  # inside Panel1
        label2=(298 196 180 13)
        first_file=(300 $((216 + 2 + 6)))
        move_to "${enfant[@]}"
        sleep 1
        label1_before=$(pixels "${label1[@]}")
        label2_before=$(pixels "${label2[@]}")
        xdotool click --repeat 2 --delay 80 1
        sleep 2
        label1_after=$(pixels "${label1[@]}")
        label2_after=$(pixels "${label2[@]}")
        # The file list holds the child's file: its first row selected gives FileEdit its name.
        click_at "${first_file[@]}"
        click_at 300 151  # FileEdit
        xdotool key --clearmodifiers ctrl+a ctrl+c
        sleep 1
        copied=$(timeout 20 xclip -o -selection clipboard 2>/dev/null || true)
        [ "$copied" = "seul.mkv" ] || fail "the file list does not show the child folder: \"$copied\""
        [ "$label1_after" = "$label1_before" ] || fail "Label1 changed before a mouse move"
        [ "$label2_after" != "$label2_before" ] || fail "Label2 kept the parent's count"
        # A move over the directory list brings Label1 and the stored directory.
        move_to 60 300
        move_to 62 310
        sleep 1
        [ "$(pixels "${label1[@]}")" != "$label1_before" ] ||
            fail "Label1 did not follow the mouse move"
        [ "$(pixels "${label2[@]}")" = "$label2_after" ] ||
            fail "Label2 changed at the mouse move: it had not shown the child's count"
        click_at "${traiter[@]}"
        wait_for 600 has_box || fail "no summary box after \"Traiter\""
        read_clipboard
        grep -q 'seul' "$work/clipboard" || fail "the run did not take the child folder"
        [ "$(grep -c $'\r$' "$work/clipboard")" -eq 1 ] || fail "the run listed more than the child"
        close_box
        click_at "${quitter[@]}"
        wait_end
        grep -qxF "_rep_crt=$(dos_path "$parent/enfant")" <<<"$(settings_text)" ||
            fail "the stored directory is not the child: $(settings_text)"
        ;;

    stop | echap)
        tree=$work/grand
        mkdir "$tree"
        # 1000 files to list among 100,000 that the excluded extensions refuse, so that the
        # walk lasts long enough for a click to land in it; made in turn and named so, that
        # the listed ones are spread over the walk, in the order of their making or of their
        # names (Wine lists a folder sorted).
        (
            cd "$tree"
            for i in $(seq 1000 1999); do
                seq -f "f$i-%03g.tmp" 0 99
                echo "f$i.mkv"
            done | xargs touch
            truncate -s 11000000 f*.mkv
        )
        write_settings "_rep_crt=$(dos_path "$tree")"
        start
        if [ "$scenario" = echap ]; then
            # The help memo shown, then closed by a click in it: the window itself holds the
            # focus, where Esc reaches it.
            click_at "${aide[@]}"
            sleep 1
            click_at 1100 400
            sleep 1
        fi
        label13=(1270 184 120 20)
        label13_before=$(pixels "${label13[@]}")
        click_at "${traiter[@]}"
        # Label13 reads "Traitement en cours..." through the run's first pause, which handles no
        # events, then counts the entries as the walk examines them: at its first count the
        # walk is under way and a click reaches it.
        seen=("$label13_before")
        moving() {
            local now
            now=$(pixels "${label13[@]}" 2>/dev/null) || return 1  # the window mid-repaint
            [ -n "$now" ] && [ "$now" != "${seen[-1]}" ] && seen+=("$now")
            [ "${#seen[@]}" -ge 3 ]
        }
        wait_for 600 moving || fail "Label13 did not count the walk's entries"
        if [ "$scenario" = stop ]; then
            click_at "${stop[@]}"
        else
            xdotool key --clearmodifiers Escape
        fi
        wait_for 1200 has_box || fail "no summary box after the stop"
        read_clipboard
        found=$(grep -c $'\r$' "$work/clipboard" || true)
        if [ "$found" -lt 1 ] || [ "$found" -ge 1000 ]; then
            fail "$found lines on the clipboard; the stop should leave between 1 and 999"
        fi
        echo "the stop left $found of 1000 lines"
        close_box
        if [ "$scenario" = stop ]; then
            # Without the reset the folder is refused as processed; after it, a whole run.
            click_at "${reset[@]}"
            click_at "${traiter[@]}"
            wait_for 1200 has_box || fail "no summary box after the reset and \"Traiter\""
            read_clipboard
            [ "$(grep -c $'\r$' "$work/clipboard")" -eq 1000 ] ||
                fail "$(grep -c $'\r$' "$work/clipboard") lines after the reset, not 1000"
            head -n 1 "$work/clipboard" | grep -q $'^1\t' || fail "the list does not start at 1"
            close_box
        fi
        ;;

    fermeture)
        tree=$work/arbre
        mkdir "$tree"
        write_settings "_rep_crt=$(dos_path "$tree")"
        cp "$ini" "$work/settings-before"
        start
        click_at 527 507  # CheckBox_taille_limite_inf: a change that "Quitter" would store
        sleep 1
        # Alt+F4 is the close box's command (WM_SYSCOMMAND SC_CLOSE) for a window of Windows.
        xdotool windowfocus --sync "$window" key --clearmodifiers alt+F4
        wait_end
        cmp -s "$ini" "$work/settings-before" || fail "closing the window wrote the settings"
        [ "$(ls "$work/prog")" = "$(printf 'vantor.exe\nvantor.ini')" ] ||
            fail "closing the window wrote a file: $(ls "$work/prog")"
        ;;

    *)
        echo "unknown scenario $scenario" >&2
        exit 2
        ;;
esac
echo "PASS: $scenario"
