#!/usr/bin/env bash
# desktop-file-validate on a desktop entry; exit 77 when the validator is missing.
#
# SingleMainWindow is a standard key since version 1.5 of the desktop entry format. Validators
# before desktop-file-utils 0.27 (Debian 12 has 0.26) still call it an unknown key; that one
# message, and nothing else, is let through.
set -uo pipefail
command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate is missing"; exit 77; }
file=$1
report=$(desktop-file-validate "$file" 2>&1)
status=$?
rest=$(grep -v 'error: file contains key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"' <<<"$report")
if [ -n "$rest" ]; then
  printf '%s\n' "$rest" >&2
  exit 1
fi
[ -n "$report" ] || [ "$status" -eq 0 ]
