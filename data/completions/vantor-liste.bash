# bash completion for vantor-liste: its options, the words some of them take, and directories.

_vantor_liste() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--tableur=ex": bash breaks the word at "=" where COMP_WORDBREAKS holds it, else not.
    if [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
    fi
    local IFS=$'\n' i
    COMPREPLY=()
    # After "--" every argument is a directory.
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return 0
        fi
    done
    case $prev in
    --type)
        COMPREPLY=($(compgen -W $'fichiers\ntous\nrepertoires' -- "$cur"))
        return 0
        ;;
    --sous-repertoires)
        COMPREPLY=($(compgen -W $'tous\naucun' -- "$cur"))
        return 0
        ;;
    --tableur)
        COMPREPLY=($(compgen -W $'excel\nlibreoffice\nanglais' -- "$cur"))
        return 0
        ;;
    --masques | --fichiers-acceptes | --extensions-exclues | --taille-min | --max-lignes)
        # A text or a number of the user's own.
        return 0
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W $'--masques\n--fichiers-acceptes\n--sans-fichiers-acceptes
--extensions-exclues\n--sans-extensions-exclues\n--taille-min\n--sans-taille-min\n--type
--sous-repertoires\n--max-lignes\n--cellules-simples\n--tableur\n--utf8\n--help\n--version' -- "$cur"))
        return 0
    fi
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -d -- "$cur"))
}
complete -F _vantor_liste vantor-liste
