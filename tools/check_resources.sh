#!/usr/bin/env bash
# Regenerates the resources into a scratch directory and compares them with the committed
# files, so a script changed without regenerating its output is noticed.
# Exit 0: all equal; 1: a file differs; 77: not (fully) checked (no python3, or no fontTools).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v python3 >/dev/null; then
  echo "python3 missing: resources not checked"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 "$root/tools/make_sounds.py" --out "$scratch"
python3 "$root/tools/make_images.py" --out "$scratch"
fonts=1
if /usr/bin/python3 -c 'import fontTools' 2>/dev/null; then
  /usr/bin/python3 "$root/tools/make_fonts.py" --out "$scratch"
else
  fonts=0
fi

status=0
while IFS= read -r -d '' made; do
  rel=${made#"$scratch"/}
  if ! cmp -s "$made" "$root/resources/$rel"; then
    echo "resources/$rel differs from what its script makes now" >&2
    status=1
  fi
done < <(find "$scratch" -type f -print0)

[ "$status" -ne 0 ] && exit "$status"
if [ "$fonts" -eq 0 ]; then
  echo "sounds and images are up to date; fonts not checked (python3-fonttools missing)"
  exit 77
fi
echo "all generated resources are up to date"
