#!/usr/bin/env bash
# Builds the Debian package tallix_<version>_<arch>.deb and checks it with lintian.
#
#   bash scripts/make-deb.sh                     build with Debian's flags, then package
#   bash scripts/make-deb.sh --from-build DIR    package an existing build (the test suite does)
#
# The package comes from CPack's DEB generator, so it holds exactly what `cmake --install` puts in
# place and takes its version from project(). The build directory is $TALLIX_DEB_BUILD_DIR
# (default build-deb/); the package is written to $TALLIX_DEB_OUTPUT_DIR (default: that directory).
# Exits 77 when a Debian tool it needs is missing (a machine that is not Debian).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

from_build=''
if [ $# -gt 0 ]; then
  if [ "$1" != --from-build ] || [ $# -ne 2 ]; then
    echo "usage: $0 [--from-build BUILD_DIR]" >&2
    exit 2
  fi
  from_build=$(cd "$2" && pwd)
fi

if [ -z "$from_build" ]; then
  bash "$root/scripts/install-deps.sh"
  build=${TALLIX_DEB_BUILD_DIR:-$root/build-deb}
  # The compiler and linker flags of every Debian package, full hardening included.
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cxxflags=$(cd "$root" && dpkg-buildflags --get CXXFLAGS)
  cppflags=$(cd "$root" && dpkg-buildflags --get CPPFLAGS)
  ldflags=$(cd "$root" && dpkg-buildflags --get LDFLAGS)
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTALLIX_BUILD_TESTS=OFF -DTALLIX_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=$cxxflags $cppflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" >/dev/null
  cmake --build "$build" -j "$(nproc)"
else
  build=$from_build
fi

for tool in dpkg-deb dpkg-shlibdeps lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: no Debian package here" >&2
    exit 77
  fi
done

out=${TALLIX_DEB_OUTPUT_DIR:-$build}
mkdir -p "$out"
out=$(cd "$out" && pwd)
# dpkg-shlibdeps works out the dependencies from the binaries.
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$out/tallix_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "CPack made no $deb" >&2; exit 1; }

# Errors fail; warnings and notes are shown. Kept on purpose: truetype-font-wrong-filename, as the
# window loads its fonts by the names P08.FON and T11.FON; package-contains-documentation-outside-
# usr-share-doc (info), as tallix.html is the help the window opens from its data directory.
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
printf '%s\n' "$report" | grep -v '^running with root privileges' >&2 || true
if [ "$status" -ne 0 ]; then
  echo "lintian found errors in $deb" >&2
  exit 1
fi
echo "$deb"
