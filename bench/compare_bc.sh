#!/usr/bin/env bash
# Feeds one corpus of 100,000 expressions to tallix-cli and to `bc -l`, side by side in one run, and
# prints the lines per second of both and their ratio; then times a one-expression run of each.
# TALLIX_CLI_BEFORE=path/to/an/earlier/tallix-cli also times that build on each corpus and fails
# unless both print the same bytes (standard output, standard error, exit status).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALLIX_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" >/dev/null
cli=$build/cli/tallix-cli
before=${TALLIX_CLI_BEFORE:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=${CORPUS_LINES:-100000}

# Best of three runs, in microseconds.
time_of() {
  local best_time=999999999 t start end
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    t=$(( (end - start) / 1000 ))
    (( t < best_time )) && best_time=$t
  done
  echo "$best_time"
}

compare() {
  local name=$1; shift
  python3 "$root/bench/make_corpus.py" "$@" "$count" "$work/corpus.txt" "$work/corpus.bc"
  local ours theirs
  ours=$(time_of sh -c "\"$cli\" < \"$work/corpus.txt\"")
  theirs=$(time_of sh -c "bc -l < \"$work/corpus.bc\"")
  printf '%s corpus, %d lines\n' "$name" "$count"
  printf '  tallix-cli: %8.3f s  %10.0f lines/s\n' "$(echo "$ours / 1000000" | bc -l)" "$(echo "$count * 1000000 / $ours" | bc -l)"
  printf '  bc -l:      %8.3f s  %10.0f lines/s\n' "$(echo "$theirs / 1000000" | bc -l)" "$(echo "$count * 1000000 / $theirs" | bc -l)"
  printf '  ratio (tallix-cli / bc): %.2f\n' "$(echo "$theirs / $ours" | bc -l)"
  if [[ -n $before ]]; then
    local earlier status_new=0 status_old=0
    earlier=$(time_of sh -c "\"$before\" < \"$work/corpus.txt\"")
    printf '  earlier tallix-cli: %8.3f s  %10.0f lines/s  (this build %.2f x as fast)\n' \
      "$(echo "$earlier / 1000000" | bc -l)" "$(echo "$count * 1000000 / $earlier" | bc -l)" "$(echo "$earlier / $ours" | bc -l)"
    "$cli" <"$work/corpus.txt" >"$work/new.out" 2>"$work/new.err" || status_new=$?
    "$before" <"$work/corpus.txt" >"$work/old.out" 2>"$work/old.err" || status_old=$?
    if cmp -s "$work/new.out" "$work/old.out" && cmp -s "$work/new.err" "$work/old.err" && [[ $status_new == "$status_old" ]]; then
      echo "  output identical to the earlier build, byte for byte"
    else
      echo "  OUTPUT DIFFERS from the earlier build" >&2
      exit 1
    fi
  fi
}

compare everyday
compare plain --plain

# One expression, start-up included: mean of 300 runs each, both reading "2+2" from a file.
echo '2+2' > "$work/one.txt"
runs=300
one() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq $runs); do "$@" < "$work/one.txt" >/dev/null; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000 ))
}
ours_one=$(one "$cli")
theirs_one=$(one bc -l)
printf 'one expression: tallix-cli %d us, bc -l %d us (mean of %d runs, start-up included)\n' "$ours_one" "$theirs_one" "$runs"
