#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and the locale with a decimal comma
# that the number tests run under; does nothing when all are present.
set -euo pipefail

packages=(g++ cmake make libgtest-dev libbenchmark-dev libedit2 bc locales)
# The window: Qt 6 Widgets (its offscreen platform runs the window tests without a display).
packages+=(qt6-base-dev)
# The real window's test: a virtual X server, X key events, and the clipboard read back.
packages+=(xvfb xdotool xclip)
# Regenerating the fonts, so the resource freshness check runs instead of skipping.
packages+=(python3-fonttools)
# Installing and packaging, and checking both: CPack's DEB generator works the dependencies out with
# dpkg-shlibdeps (dpkg-dev) and finds the binaries with file; the validators of the desktop entry, the
# AppStream metadata, the manual pages and the package; strace watches what the installed programs
# open; xvfb-run needs xauth, and xwininfo shows the class of the installed window.
packages+=(dpkg-dev file desktop-file-utils appstream mandoc man-db lintian strace xauth x11-utils)
comma_locale=de_DE.UTF-8

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# locale -a lists de_DE.UTF-8 as de_DE.utf8.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale $comma_locale"
  if ! grep -qx "$comma_locale UTF-8" /etc/locale.gen 2>/dev/null; then
    echo "$comma_locale UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo[@]}" locale-gen >/dev/null
fi
