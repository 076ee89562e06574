# bash completion for scalvane-cli: its commands and options, the --mode and --digits values, and for convert
# the category, unit, heading and constant names that "scalvane-cli list" prints. The list is read
# afresh each time, in the current directory and with the line's own --data-file or
# --no-data-file, because the data file that the program would load adds categories.

# The word as the program will receive it: one pair of quotes or the backslashes removed.
_scalvane_cli_dequote()
{
    local word=$1 plain="" i
    case $word in
        \'*) word=${word#\'}; printf '%s' "${word%\'}"; return ;;
        \"*) word=${word#\"}; printf '%s' "${word%\"}"; return ;;
    esac
    for ((i = 0; i < ${#word}; i++)); do
        [[ ${word:i:1} == \\ ]] && ((i++))
        plain+=${word:i:1}
    done
    printf '%s' "$plain"
}

# Prints the names at one level of "scalvane-cli list", one a line: the categories; the units or
# headings of category $2; or the units of $2, or the constants under heading $3 when $2 holds
# constants. The data file options of the line ("data_options", set by the caller) go with it.
_scalvane_cli_names()
{
    "$1" "${data_options[@]}" list 2>/dev/null | awk -v level="$2" -v category="$3" -v heading="$4" '
        /^[^ ]/ { inside = ($0 == category); if (level == 0) print; next }
        !inside { next }
        /^  [^ ]/ {
            name = substr($0, 3); sub(/ \(default\)$/, "", name)
            under = (name == heading)
            if (level == 1) print name; else units[++nunits] = name
            next
        }
        /^    [^ ]/ {
            name = substr($0, 5); sub(/ = .*$/, "", name)
            constants_seen = 1
            if (under) constants[++nconstants] = name
        }
        END {
            if (level != 2) exit
            if (constants_seen) for (i = 1; i <= nconstants; i++) print constants[i]
            else for (i = 1; i <= nunits; i++) print units[i]
        }'
}

# Fills COMPREPLY with the names from standard input that start with the current word. After an
# opening quote readline closes it itself; otherwise a name that the shell would split or expand
# comes quoted, as 'mm Hg'.
_scalvane_cli_reply_names()
{
    local typed name open=""
    typed=$(_scalvane_cli_dequote "$cur")
    [[ $cur == [\'\"]* ]] && open=${cur:0:1}
    COMPREPLY=()
    while IFS= read -r name; do
        [[ $name == "$typed"* ]] || continue
        if [[ -n $open || $name =~ ^[A-Za-z0-9_./^+,%@-]+$ ]]; then
            COMPREPLY+=("$name")
        else
            COMPREPLY+=("'${name//\'/\'\\\'\'}'")
        fi
    done
}

_scalvane_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    local commands="eval convert find list calc data-file help" i command="" at=0
    local -a data_options=()
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --data-file)
                ((i + 1 < cword)) && data_options+=(--data-file "$(_scalvane_cli_dequote "${words[i + 1]}")")
                ((i++))
                continue
                ;;
            --data-file=*) data_options+=("$(_scalvane_cli_dequote "${words[i]}")"); continue ;;
            --no-data-file) data_options+=(--no-data-file); continue ;;
            --digits) ((i++)); continue ;;
        esac
        if [[ " $commands " == *" ${words[i]} "* ]]; then
            command=${words[i]} at=$i
            break
        fi
    done

    if [[ -z $command ]]; then
        if [[ $prev == --data-file ]]; then
            _filedir
        elif [[ $prev == --digits ]]; then
            COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands --data-file --no-data-file --digits --help --version" -- "$cur"))
        fi
        return
    fi

    local cli
    cli=$(_scalvane_cli_dequote "${words[0]}")
    case $command in
        eval)
            [[ $prev == -e ]] && return
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "-e -i --interactive --no-constants --strict --no-strict --help" -- "$cur"))
            else
                _filedir
            fi
            ;;
        calc)
            if [[ $prev == --mode ]]; then
                COMPREPLY=($(compgen -W "decimal signed-hex unsigned-hex binary" -- "$cur"))
            elif [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--mode --help --" -- "$cur"))
            fi
            ;;
        convert)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--strict --help" -- "$cur"))
                return
            fi
            [[ ${words[at + 1]} == --strict ]] && ((at++))
            local position=$((cword - at)) category
            category=$(_scalvane_cli_dequote "${words[at + 1]}")
            case $position in
                1) _scalvane_cli_reply_names < <(_scalvane_cli_names "$cli" 0) ;;
                2) _scalvane_cli_reply_names < <(_scalvane_cli_names "$cli" 1 "$category") ;;
                3) _scalvane_cli_reply_names < <(_scalvane_cli_names "$cli" 2 "$category" \
                       "$(_scalvane_cli_dequote "${words[at + 2]}")") ;;
            esac
            ;;
        find | list | data-file | help)
            [[ $cur == -* ]] && COMPREPLY=($(compgen -W "--help" -- "$cur"))
            ;;
    esac
}
complete -F _scalvane_cli scalvane-cli
