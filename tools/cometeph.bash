# bash completion for cometeph
#
# The commands, the options and their values come from the program's own
# --help at the moment of completion, so a new command or option completes
# without an edit here: an option's value name in the help says what to
# offer (text|csv|json: those words; FILE: file names; AREA/CITY: the zones
# of the system's time-zone database).

# The zones of the system's database: the files under zoneinfo whose every
# folder and name begins with a capital (the posix/ and right/ copies, the
# tables and the leap-second lists do not).
_cometeph_zones() {
    local root=/usr/share/zoneinfo
    [[ -d $root ]] || return
    local zone name='^[A-Z][A-Za-z0-9_+-]*(/[A-Z][A-Za-z0-9_+-]*)*$'
    while IFS= read -r zone; do
        zone=${zone#"$root"/}
        [[ $zone =~ $name ]] && printf '%s\n' "$zone"
    done < <(find "$root" \( -name posix -o -name right \) -prune -o \( -type f -o -type l \) -print 2>/dev/null)
}

# Sets COMPREPLY to those of the words that begin with what is typed.  The
# words are compared as text, never expanded as `compgen -W` would expand
# them, so no word of a help or a folder can run anything.
_cometeph_offer() {
    local typed=$1 word
    shift
    COMPREPLY=()
    for word in "$@"; do
        [[ $word == "$typed"* ]] && COMPREPLY+=("$word")
    done
}

# The part of a help line that names an option: "--format text|csv|json"
# from "  --format text|csv|json      text (...)".
_cometeph_option_names() {
    local line=${1#  }
    printf '%s\n' "${line%%  *}"
}

_cometeph() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # --option=value arrives as three words where '=' breaks words: the
    # value after the '=' word, or the '=' itself while no value is typed.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    local program=${COMP_WORDS[0]/#\~/$HOME}
    local command= i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            -* | =) ;;
            *) command=${COMP_WORDS[i]}; break ;;
        esac
    done

    local help
    help=$("$program" ${command:+"$command"} --help 2>/dev/null) || return 0

    # Each option of the help with the name of its value, if it takes one.
    local -a options=()
    local -A value_of=()
    local line names name value section= positional=
    local -a list
    while IFS= read -r line; do
        case $line in
            [A-Z]*:) section=${line%:}; continue ;;
            '') section=; continue ;;
        esac
        if [[ $section == Positionals && $line == "  "[A-Za-z]* ]]; then
            positional=$(_cometeph_option_names "$line")
            positional=${positional%% *}
        fi
        [[ $line == "  -"* ]] || continue
        names=$(_cometeph_option_names "$line")
        value=
        [[ $names == *" "* ]] && value=${names#* } && value=${value%% *}
        [[ $value == REQUIRED ]] && value=
        IFS=, read -ra list <<<"${names%% *}"
        for name in "${list[@]}"; do
            options+=("$name")
            value_of[$name]=$value
        done
    done <<<"$help"

    # The value of the option before the cursor.
    if [[ $prev == -* && -n ${value_of[$prev]+set} && -n ${value_of[$prev]} ]]; then
        value=${value_of[$prev]}
        case $value in
            *'|'*)
                local -a choices
                IFS='|' read -ra choices <<<"$value"
                _cometeph_offer "$cur" "${choices[@]}" ;;
            FILE | DIR | PATH)
                compopt -o filenames 2>/dev/null
                mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
            AREA/CITY)
                local -a zones
                mapfile -t zones < <(_cometeph_zones)
                _cometeph_offer "$cur" "${zones[@]}" ;;
            *) COMPREPLY=() ;;
        esac
        return 0
    fi

    if [[ $cur == -* ]]; then
        _cometeph_offer "$cur" "${options[@]}"
    elif [[ -z $command ]]; then
        local -a commands
        mapfile -t commands < <(awk '/^Subcommands:/ { inside = 1; next }
                                     inside && /^  [a-z]/ { print $1; next }
                                     inside { exit }' <<<"$help")
        _cometeph_offer "$cur" "${commands[@]}"
    elif [[ -n $positional ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    else
        _cometeph_offer "$cur" "${options[@]}"
    fi
    return 0
}

complete -F _cometeph cometeph
