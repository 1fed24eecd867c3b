#!/usr/bin/env bash
# The manual pages render without a warning from mandoc's checker or from man with groff, and
# tallix-cli(1) describes every option that `tallix-cli --help` lists.
# Exit 77 when mandoc or man is missing.
#
#   check_man_pages.sh TALLIX_CLI PAGE...
set -uo pipefail
cli=$1
shift
for tool in mandoc man; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 77; }
done
failures=0
for page in "$@"; do
  lint=$(mandoc -T lint -W warning "$page" 2>&1)
  if [ -n "$lint" ]; then
    printf '%s\n' "$lint" >&2
    failures=$((failures + 1))
  fi
  # man --warnings passes groff's warnings on to standard error.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf '%s: %s\n' "$page" "$warnings" >&2
    failures=$((failures + 1))
  fi
done

cli_page=''
for page in "$@"; do
  [[ $(basename "$page") == tallix-cli.1* ]] && cli_page=$page
done
if [ -n "$cli_page" ]; then
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$cli_page" 2>/dev/null | col -b)
  options=$("$cli" --help | grep -oE '(^| )--?[a-z][a-z-]*' | tr -d ' ' | sort -u)
  [ -n "$options" ] || { echo "tallix-cli --help lists no options" >&2; failures=$((failures + 1)); }
  for option in $options; do
    # An option is described where it starts an entry of the OPTIONS section.
    if ! grep -qE "^ {7}(.*, )?$option([ ,=]|$)" <<<"$text"; then
      echo "tallix-cli(1) does not describe $option" >&2
      failures=$((failures + 1))
    fi
  done
fi
[ "$failures" -eq 0 ]
