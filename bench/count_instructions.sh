#!/usr/bin/env bash
# Counts the instructions tallix-cli executes on each corpus of compare_bc.sh, with callgrind: a figure
# that, unlike time, does not move with the machine's load.
#
# usage: bench/count_instructions.sh [TALLIX_CLI ...]   (default: build/cli/tallix-cli)
# CORPUS_LINES (default 100000) sizes the corpora; TALLIX_CLI_ARGS adds options (for instance -l).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${CORPUS_LINES:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(( $# > 0 )) || set -- "${TALLIX_BUILD_DIR:-$root/build}/cli/tallix-cli"

python3 "$root/bench/make_corpus.py" "$count" "$work/everyday.txt" "$work/everyday.bc"
python3 "$root/bench/make_corpus.py" --plain "$count" "$work/plain.txt" "$work/plain.bc"
for cli in "$@"; do
  for corpus in everyday plain; do
    # shellcheck disable=SC2086
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$cli" ${TALLIX_CLI_ARGS:-} \
      <"$work/$corpus.txt" >/dev/null 2>"$work/log" || true
    refs=$(sed -n 's/.*I *refs: *//p' "$work/log" | tr -d ,)
    printf '%s  %-8s %14s instructions  %6d per line\n' "$cli" "$corpus" "$refs" $((refs / count))
  done
done
