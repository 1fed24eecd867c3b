#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses it as a person would: the file list, the
# validators on the installed desktop entry, metadata and manual pages, tallix-cli and tallix run
# from a prefix moved elsewhere with the build and source trees out of reach, and the bash completion.
#
#   check_install.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
version=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$scratch/staged" >/dev/null

# Exactly these files, nothing more.
id=org.tallix.Tallix
expected=(
  bin/tallix
  bin/tallix-cli
  share/applications/$id.desktop
  share/bash-completion/completions/tallix-cli
  share/doc/tallix/changelog.gz
  share/doc/tallix/copyright
  share/man/man1/tallix-cli.1.gz
  share/man/man1/tallix.1.gz
  share/metainfo/$id.metainfo.xml
  share/tallix/P08.FON
  share/tallix/T11.FON
  share/tallix/tall_don.wav
  share/tallix/tall_err.wav
  share/tallix/tallix.html
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
expected+=("share/icons/hicolor/scalable/apps/$id.svg")
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(cd staged && find . -type f -o -type l | sed 's|^\./||' | sort); then
  fail "the installed files differ from the list (< expected, > installed)"
fi
for size in 16 22 24 32 48 64 128 256; do
  png="staged/share/icons/hicolor/${size}x${size}/apps/$id.png"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "$png is $dims"
done

# The prefix is not baked in: the installed tree works wherever it is moved.
mv staged moved
prefix=$scratch/moved
mkdir -p home config

# Runs a command with a clean environment and the installed bin/ first on PATH. Where user namespaces
# are allowed, the build and source trees are covered by empty file systems meanwhile, and a network
# namespace of its own keeps a tallix already running for this user from taking the start over;
# everywhere, strace records every file the command touches, and none may lie in those trees.
hide=()
isolate=()
if unshare -rmn true 2>/dev/null; then
  hide=(unshare -rmn sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' hide "$build" "$source")
  isolate=(unshare -rn)
else
  echo "note: no user namespaces here; the trees stay visible and only strace watches" >&2
fi
tracer=()
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  tracer=(strace -f -qq -e trace=%file -o "$scratch/trace")
else
  echo "note: strace is missing or not allowed; files touched are not checked" >&2
fi
# A sanitizer build's leak check cannot run under strace; it would fail every traced run.
installed() {
  : >"$scratch/trace"
  "${hide[@]}" "${tracer[@]}" env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$scratch/home" \
    XDG_CONFIG_HOME="$scratch/config" LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 "$@"
}
untouched() {
  if grep -F -e "\"$build/" -e "\"$source/" -e "\"$build\"" -e "\"$source\"" "$scratch/trace" >&2; then
    fail "$1 looked into the build or source tree"
  fi
}

expect() {
  local want=$1 got
  shift
  got=$(installed "$@" 2>&1) || true
  [ "$got" = "$want" ] || fail "$* gave '$got', not '$want'"
  untouched "$1"
}
expect 4 tallix-cli 2+2
expect 0.3048 tallix-cli -c feet,meters 1
expect 1.852 tallix-cli -c 'miles (naut),kilometers' 1
expect "tallix-cli $version" tallix-cli --version

# The window on the offscreen platform: it must load both fonts from the moved prefix. It is stopped
# by a signal, on which it saves its session: into the user's configuration, not beside an installed
# program.
if [ ${#tracer[@]} -gt 0 ]; then
  installed timeout -s TERM 6 env QT_QPA_PLATFORM=offscreen tallix >"$scratch/tallix.log" 2>&1 || true
  for font in P08.FON T11.FON; do
    grep -E "\"$prefix/share/tallix/$font\".* = [0-9]+$" "$scratch/trace" >/dev/null ||
      fail "tallix did not open $prefix/share/tallix/$font (log: $(cat "$scratch/tallix.log"))"
  done
  untouched tallix
  [ -f "$scratch/config/tallix/tallix.inf" ] || fail "tallix saved no session in \$XDG_CONFIG_HOME/tallix"
  [ ! -e "$prefix/bin/tallix.inf" ] || fail "tallix saved its session beside the installed program"
fi

# The desktop matches a running window to its entry by the window's class (StartupWMClass).
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$id.desktop")
if command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null; then
  classes=$("${isolate[@]}" env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$scratch/home" \
    XDG_CONFIG_HOME="$scratch/config" xvfb-run -a sh -c '
      tallix >/dev/null 2>&1 & pid=$!
      for i in $(seq 50); do
        sleep 0.2
        classes=$(xwininfo -root -tree | grep -o "(\"[^\"]*\" \"[^\"]*\")" | sort -u)
        [ -n "$classes" ] && break
      done
      kill $pid
      printf "%s\n" "$classes"' 2>/dev/null)
  grep -qF "\"$wm_class\")" <<<"$classes" || fail "no window of class '$wm_class' in: $classes"
else
  echo "note: xvfb-run or xwininfo is missing; the window's class is not checked" >&2
fi

# The installed metadata passes the validators (each one only where it is installed).
if command -v desktop-file-validate >/dev/null; then
  bash "$source/tests/install/validate_desktop.sh" "$prefix/share/applications/$id.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null || fail "metainfo"
fi
grep -qx "Exec=tallix" "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not start tallix"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo release is not $version"
if command -v man >/dev/null; then
  for page in tallix tallix-cli; do
    text=$(MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1.gz" 2>&1) || fail "man $page"
    grep -q "Tallix $version" <<<"$text" || fail "man $page does not show version $version"
  done
fi
gzip -cd "$prefix/share/doc/tallix/changelog.gz" | head -1 | grep -qF "tallix ($version)" ||
  fail "the changelog's newest entry is not $version"

# The installed bash completion, driven the way bash drives it, with the installed tallix-cli.
bash "$source/tests/install/check_completion.sh" "$prefix/share/bash-completion/completions/tallix-cli" "$prefix/bin" ||
  fail "bash completion"

[ "$failures" -eq 0 ] || exit 1
echo "installed tree checked"
