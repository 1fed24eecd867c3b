#!/usr/bin/env bash
# Runs two tallix-cli binaries on the same large, varied input and fails unless standard output,
# standard error and exit status agree byte for byte under every option that changes what is printed.
#
# usage: tools/compare_cli.sh OLD_CLI NEW_CLI [LINES]
# LINES (default 100000) sizes the everyday and plain corpora of bench/make_corpus.py; the varied
# corpus of bench/make_varied_corpus.py (good and bad lines, Unicode, long lines) has a fifth of it
# and is run under every result format. Neither corpus uses the spellings tallix-cli translates.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old=$1
new=$2
lines=${3:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$root/bench/make_corpus.py" "$lines" "$work/everyday.txt" "$work/everyday.bc"
python3 "$root/bench/make_corpus.py" --plain "$lines" "$work/plain.txt" "$work/plain.bc"
python3 "$root/bench/make_varied_corpus.py" $((lines / 5)) "$work/varied.txt"

formats=(default fraction dms degrees ftin lboz hms)
for n in $(seq 1 18); do formats+=("fixed:$n" "exp:$n"); done

runs=0
failed=0
# compare CORPUS ARGS...: one run of each binary; the results must be identical.
compare() {
  local corpus=$1; shift
  local side status
  for side in old new; do
    local cli=$old
    [[ $side == new ]] && cli=$new
    status=0
    "$cli" "$@" <"$work/$corpus.txt" >"$work/$side.out" 2>"$work/$side.err" || status=$?
    echo "$status" >"$work/$side.status"
  done
  runs=$((runs + 1))
  local what
  for what in out err status; do
    if ! cmp -s "$work/old.$what" "$work/new.$what"; then
      echo "DIFFERENT $what: $corpus.txt with options: $*"
      diff <(head -c 2000000 "$work/old.$what") <(head -c 2000000 "$work/new.$what") | head -20 || true
      failed=$((failed + 1))
    fi
  done
}

for corpus in everyday plain varied; do
  compare "$corpus"
  compare "$corpus" -l
  compare "$corpus" -d -l
  compare "$corpus" -x -l
  compare "$corpus" -d -x
done
for f in "${formats[@]}"; do
  compare varied -f "$f"
  compare varied -l -d -f "$f"
done
compare everyday -f fixed:4
compare everyday -d -f exp:12
compare varied -c feet,meters
compare varied -l -c celsius,fahrenheit

# Expressions given as arguments, one run each way.
args=("2+2" "t*3" "1/0" "sin 30" "A" "1+#2" "12°30'15\"" $'\u20ac' "$(printf '9%.0s' $(seq 1 130))")
for a in "${args[@]}"; do
  echo "$a" >"$work/arg.txt"
  for side in old new; do
    cli=$old
    [[ $side == new ]] && cli=$new
    status=0
    "$cli" -l "$a" >"$work/$side.out" 2>"$work/$side.err" </dev/null || status=$?
    echo "$status" >>"$work/$side.out"
  done
  runs=$((runs + 1))
  if ! cmp -s "$work/old.out" "$work/new.out" || ! cmp -s "$work/old.err" "$work/new.err"; then
    echo "DIFFERENT for the argument: $a"
    failed=$((failed + 1))
  fi
done

total=$(cat "$work/everyday.txt" "$work/plain.txt" "$work/varied.txt" | wc -l)
echo "$runs runs over $total distinct lines: $failed differences"
[[ $failed -eq 0 ]]
