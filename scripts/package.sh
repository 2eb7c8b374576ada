#!/usr/bin/env bash
# Builds the Debian packages velmora (libraries, velmora-print, velmora-demo, the Qt Designer
# plugin, the sample database) and velmora-dev (headers, CMake package, pkg-config files) with
# CPack; cmake/packaging.cmake holds their settings.
#
# Usage: scripts/package.sh [OUTPUT_DIR]
#          installs the build dependencies, configures and builds build/package (Release, prefix
#          /usr, without tests and benchmarks) and writes the packages to OUTPUT_DIR
#          (default build/packages). Then: apt install ./build/packages/velmora_*.deb ...
#        scripts/package.sh --build-dir BUILD_DIR OUTPUT_DIR
#          packs a tree that is already configured and built (the test suite packs its own).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "package.sh: $*" >&2; exit 1; }

build=""
if [[ "${1:-}" == "--build-dir" ]]; then
  [[ $# -eq 3 ]] || fail "usage: scripts/package.sh --build-dir BUILD_DIR OUTPUT_DIR"
  build=$(cd "$2" && pwd)
  out=$3
  [[ -f "$build/CPackConfig.cmake" ]] || fail "$build is not a configured build tree (no CPackConfig.cmake)"
else
  [[ $# -le 1 ]] || fail "usage: scripts/package.sh [OUTPUT_DIR]"
  out=${1:-$root/build/packages}
fi
command -v dpkg-shlibdeps >/dev/null || fail "dpkg-shlibdeps is missing (Debian package dpkg-dev; scripts/install-deps.sh --test)"

if [[ -z "$build" ]]; then
  "$root/scripts/install-deps.sh"
  build=$root/build/package
  # Prefix /usr at configure time: GNUInstallDirs then puts the libraries in Debian's multiarch
  # folder (lib/x86_64-linux-gnu), beside Qt's.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-$(nproc)}"
fi

# CPack stages in a folder of its own beside the output; the finished packages are then renamed
# into OUTPUT_DIR, so a failed run leaves the packages of an earlier run as they were.
mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d "$out/.cpack.XXXXXX")
trap 'rm -rf "$stage"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -B "$stage" >"$stage/cpack.log" 2>&1; then
  cat "$stage/cpack.log" >&2
  fail "cpack failed"
fi
shopt -s nullglob
made=("$stage"/velmora_*.deb "$stage"/velmora-dev_*.deb)
[[ ${#made[@]} -eq 2 ]] || fail "cpack did not make velmora and velmora-dev"
mv -f "${made[@]}" "$out/"

for deb in "${made[@]}"; do
  deb=$out/$(basename "$deb")
  echo "$deb"
  dpkg-deb -f "$deb" Version Depends | sed 's/^/  /'
done
