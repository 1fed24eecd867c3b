#!/usr/bin/env bash
# Builds and starts the calculator. Until the window lands this is the command-line calculator:
# an interactive session on a terminal, or one result per argument.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" >/dev/null
exec "${TALLIX_BUILD_DIR:-$root/build}/cli/tallix-cli" "$@"
