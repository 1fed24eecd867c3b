#!/usr/bin/env bash
# Builds and starts tallix-cli, the command-line calculator: an interactive session on a terminal, or
# one result per argument. Only tallix-cli and what it links are built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" tallix-cli >/dev/null
exec "${TALLIX_BUILD_DIR:-$root/build}/cli/tallix-cli" "$@"
