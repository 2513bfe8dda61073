#!/usr/bin/env bash
# The manual page made at build time: a man page of orato-fmt that holds its options.
set -eu
page=$1
grep -q '^\.TH ORATO-FMT "1"' "$page"
for option in 'sentence\-spacing' 'cut\-long\-words' 'paragraph\-indent' 'tagged\-paragraph'; do
  grep -qF -- "\\-\\-$option" "$page" || { echo "no --$option in $page"; exit 1; }
done
