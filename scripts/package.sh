#!/usr/bin/env bash
# Builds the Debian packages libvelmora-widgets0 (the libraries), velmora (velmora-print,
# velmora-demo, their manual pages, the sample database), velmora-designer (the Qt Designer
# plugin) and velmora-dev (headers, CMake package, pkg-config files) with CPack;
# cmake/packaging.cmake holds their settings. The library package gets an ldconfig trigger in
# place of CPack's maintainer scripts. lintian then checks every package: an error or warning
# fails the run.
#
# Usage: scripts/package.sh [OUTPUT_DIR]
#          installs the build dependencies, configures and builds build/package (Release, prefix
#          /usr, without tests and benchmarks) and writes the packages to OUTPUT_DIR
#          (default build/packages). Then: apt install ./build/packages/velmora_*.deb
#          ./build/packages/libvelmora-widgets0_*.deb (and velmora-dev, velmora-designer)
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
if [[ -z "$build" ]]; then
  # The build and packaging tools first: a fresh machine has none of them.
  "$root/scripts/install-deps.sh" --package
  build=$root/build/package
  # Prefix /usr at configure time: GNUInstallDirs then puts the libraries in Debian's multiarch
  # folder (lib/x86_64-linux-gnu), beside Qt's.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-$(nproc)}"
fi

for tool in dpkg-shlibdeps file lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --package installs it)"
done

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
made=("$stage"/libvelmora-widgets0_*.deb "$stage"/velmora_*.deb "$stage"/velmora-dev_*.deb "$stage"/velmora-designer_*.deb)
[[ ${#made[@]} -ge 3 ]] || fail "cpack did not make libvelmora-widgets0, velmora and velmora-dev"

# CPack refreshes the linker cache from postinst and postrm scripts that only run ldconfig;
# Debian does that with a trigger of the ldconfig package. The scripts are replaced by it.
with_ldconfig_trigger() {
  local deb=$1 tree
  tree=$(mktemp -d "$stage/tree.XXXXXX")
  dpkg-deb -R "$deb" "$tree"
  [[ -f "$tree/DEBIAN/postinst" || -f "$tree/DEBIAN/postrm" ]] || return 0
  for script in postinst postrm; do
    [[ -f "$tree/DEBIAN/$script" ]] || continue
    if grep -vE '^[[:space:]]*(#.*|set -e|if \[ "\$1" = "(configure|remove)" \]; then|ldconfig|fi)?[[:space:]]*$' \
      "$tree/DEBIAN/$script" | grep -q .; then
      fail "$(basename "$deb"): $script does more than run ldconfig"
    fi
    rm -f "$tree/DEBIAN/$script"
  done
  printf 'activate-noawait ldconfig\n' >"$tree/DEBIAN/triggers"
  chmod 0644 "$tree/DEBIAN/triggers"
  dpkg-deb --root-owner-group --build "$tree" "$deb" >/dev/null
}
for deb in "${made[@]}"; do with_ldconfig_trigger "$deb"; done

# lintian as Debian's archive would run it; the packages of a tree not configured for /usr (the
# test suite packs its own build) keep their pkg-config files outside the multiarch folder, the
# one warning such a tree cannot help.
suppress=()
if ! grep -q '^CMAKE_INSTALL_PREFIX:PATH=/usr$' "$build/CMakeCache.txt"; then
  suppress=(--suppress-tags pkg-config-unavailable-for-cross-compilation)
fi
if ! lintian --fail-on error,warning "${suppress[@]}" "${made[@]}" >"$stage/lintian.log" 2>&1; then
  cat "$stage/lintian.log" >&2
  fail "lintian found errors or warnings"
fi
mv -f "${made[@]}" "$out/"

for deb in "${made[@]}"; do
  deb=$out/$(basename "$deb")
  echo "$deb"
  dpkg-deb -f "$deb" Version Depends | sed 's/^/  /'
done
