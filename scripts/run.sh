#!/usr/bin/env bash
# Builds and starts tallix, the calculator window (arguments are passed on). Only tallix, what it
# links and the files it loads beside itself are built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" tallix >/dev/null
exec "${TALLIX_BUILD_DIR:-$root/build}/bin/tallix" "$@"
