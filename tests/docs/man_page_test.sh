#!/usr/bin/env bash
# The manual page: groff formats it without a warning, and every option that
# `glymorph --help` lists is in it (written as troff writes it, \-\-name).
# Without GROFF (configure found none) only the options are checked.
#
# Usage: man_page_test.sh PATH_TO_GLYMORPH PATH_TO_MAN_PAGE [GROFF]
set -u
prog=$1 page=$2 groff=${3:-}
status=0
if [[ -n $groff ]]; then
  warnings=$("$groff" -man -ww -z "$page" 2>&1)
  if [[ -n $warnings ]]; then
    echo "man_page_test: groff warns: $warnings" >&2
    status=1
  fi
fi
options=$("$prog" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[[ -n $options ]] || { echo "man_page_test: --help lists no options" >&2; exit 1; }
for option in $options; do
  if ! grep -qF -- "${option//-/\\-}" "$page"; then
    echo "man_page_test: $option is in --help but not in $page" >&2
    status=1
  fi
done
exit $status
