# bash completion for qv, the Quorvel command-line host.
#
# Commands and their options come from qv itself (qv COMMAND --help), the
# programmatic names, members and library names from `qv classes`, so that
# completion follows the commands and classes that are installed.

_qv_commands() {
    qv help 2>/dev/null | sed -n 's/^  qv \([a-z]\+\).*/\1/p' | sort -u
}

# The long options a command's usage lists.
_qv_options() {
    qv "$1" --help 2>/dev/null | grep -oE '(^|[[:space:]|])--[a-z][a-z0-9-]*' | tr -d ' |' | sort -u
}

# Library names, or with an argument the classes of one library as
# programmatic names.
_qv_libraries() {
    qv classes 2>/dev/null | sed -n 's/^\([^ ]\+\)  ".*/\1/p'
}
_qv_progids() {
    qv classes 2>/dev/null | sed -n 's/^  \([^ ]\+\.[^ ]\+\)  class .*/\1/p'
}

# The members of the class `progid` ($1) that qv call reaches (methods and
# property reads); with "Let" as the second argument, the properties that
# can be written instead.
_qv_members() {
    local progid=$1 kind=${2:-}
    qv classes "${progid%%.*}" 2>/dev/null | awk -v cls="  $progid " -v kind="$kind" '
        index(tolower($0), tolower(cls)) == 1 { inside = 1; next }
        /^  [^ ]/ { inside = 0 }
        inside && /^      / {
            sub(/^ *[0-9]+  /, "")
            if (($2 == "Let") != (kind == "Let")) next
            if ($1 == "Property") name = $3; else name = $2
            sub(/\(.*/, "", name)
            print name
        }' | sort -u
}

_qv() {
    local cur prev words cword
    _init_completion || return

    if ((cword == 1)); then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$(_qv_commands)" -- "$cur"))
        fi
        return
    fi

    local command=${words[1]} arg=$((cword - 1))
    case $command in
        help)
            ((arg == 1)) && COMPREPLY=($(compgen -W "$(_qv_commands)" -- "$cur"))
            ;;
        classes | register | unregister)
            if ((arg == 1)); then
                COMPREPLY=($(compgen -W "$(_qv_libraries)" -- "$cur"))
                _filedir so
            fi
            ;;
        call)
            if ((arg == 1)); then
                COMPREPLY=($(compgen -W "$(_qv_progids)" -- "$cur"))
            elif ((arg == 2)); then
                COMPREPLY=($(compgen -W "$(_qv_members "${words[2]}")" -- "$cur"))
            fi
            ;;
        run)
            if ((arg == 1)); then
                _filedir lua
            else
                _filedir
            fi
            ;;
        settings)
            ((arg == 1)) &&
                COMPREPLY=($(compgen -W "$(_qv_members qvhelper.PreferenceLoader Let)" -- "$cur"))
            ;;
        reg)
            _qv_reg
            ;;
        *)
            case $prev in
                --protocol)
                    COMPREPLY=($(compgen -W 'FTP HTTP' -- "$cur"))
                    return
                    ;;
                --folder | --directory)
                    _filedir -d
                    return
                    ;;
                --dictionary)
                    _filedir json
                    return
                    ;;
                --trace)
                    _filedir
                    return
                    ;;
                --guid | --server | --port | --timeout | --user | --proxy | --proxy-port | \
                    --proxy-user | --id | --survey)
                    return
                    ;;
            esac
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "$(_qv_options "$command")" -- "$cur"))
            elif [[ $command == sav ]]; then
                case $arg in
                    1) _filedir csv ;;
                    *) _filedir '@(sav|zsav)' ;;
                esac
            else
                _filedir
            fi
            ;;
    esac
}

_qv_reg() {
    local verb=${words[2],,}
    if ((cword == 2)); then
        COMPREPLY=($(compgen -W 'query add delete export import' -- "$cur"))
        return
    fi
    case ${prev,,} in
        /t | -t)
            COMPREPLY=($(compgen -W 'REG_SZ REG_EXPAND_SZ REG_MULTI_SZ REG_DWORD REG_QWORD
                REG_BINARY REG_NONE' -- "$cur"))
            return
            ;;
        /v | -v | /d | -d | /s | -s)
            [[ $verb != query ]] && return
            ;;
    esac
    if [[ $cur == [/-]* ]]; then
        local options
        case $verb in
            query) options='/v /ve /s' ;;
            add) options='/v /ve /t /s /d /f' ;;
            delete) options='/v /ve /va /f' ;;
            export) options='/y /regedit4' ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $verb == import ]]; then
        _filedir reg
    elif [[ $verb == export && cword -ge 4 ]]; then
        _filedir reg
    elif [[ $cur != *\\* ]]; then
        COMPREPLY=($(compgen -W 'HKCR HKCU HKLM HKU' -- "${cur^^}"))
    fi
}

complete -F _qv qv
