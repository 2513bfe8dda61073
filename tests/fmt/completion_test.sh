#!/usr/bin/env bash
# Completes a few command lines with orato-fmt's bash completion and checks the answers.
# Usage: completion_test.sh COMPLETION_SCRIPT ORATO_FMT
set -u
source "$1"
fmt=$2
failed=0

# complete WORDS...: the words as typed, the last one being completed.
complete_words() {
  COMP_WORDS=("$fmt" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _orato_fmt 2>/dev/null
  echo "${COMPREPLY[*]}"
}

expect() {
  local want=$1
  shift
  local got
  got=$(complete_words "$@")
  if [[ $got != "$want" ]]; then
    echo "completing '$*': got '$got', want '$want'"
    failed=1
  fi
}

expect "--sentence-spacing= --split-only" --s
expect "--cut-long-words" --cu
expect "--tagged-paragraph" --tag
expect "always" --color = al
expect "auto always never" --color =
expect "keep" --sentence-spacing=k
expect "best" --fit=b
expect "" -w 7
exit $failed
