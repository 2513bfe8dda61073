# bash completion for orato-fmt: its long options (read from --help), the values of
# --color, --sentence-spacing and --fit, and file names.
_orato_fmt() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} option=
  # bash splits "--color=al" into "--color", "=" and "al".
  if [[ $cur == = ]]; then
    option=$prev
    cur=
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*}
    cur=${cur#*=}
  fi
  case $option in
    --color | --colour) COMPREPLY=($(compgen -W "auto always never" -- "$cur")); return ;;
    --sentence-spacing) COMPREPLY=($(compgen -W "two one keep" -- "$cur")); return ;;
    --fit) COMPREPLY=($(compgen -W "greedy best" -- "$cur")); return ;;
    --width | --indent | --prefix) return ;;
  esac
  case $prev in
    -w | -i | -p | --width | --indent | --prefix) return ;;
  esac
  if [[ $cur == -* ]]; then
    local options
    options=$("${COMP_WORDS[0]}" --help 2>/dev/null | grep -o -- '--[a-z-]*\(\[\?=\)\?' |
      sed 's/\[=$/=/' | sort -u)
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace
    return
  fi
  compopt -o filenames
  COMPREPLY=($(compgen -f -- "$cur"))
}
complete -F _orato_fmt orato-fmt
