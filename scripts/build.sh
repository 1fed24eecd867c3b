#!/usr/bin/env bash
# Configures and builds into $TALLIX_BUILD_DIR (default build/), with $TALLIX_CMAKE_ARGS added.
# With target names as arguments, builds only those.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
build=${TALLIX_BUILD_DIR:-$root/build}
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" ${TALLIX_CMAKE_ARGS:-} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
