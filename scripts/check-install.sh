#!/usr/bin/env bash
# Installs a build tree into a temporary prefix, moves the prefix elsewhere, and builds the example
# host against the moved copy twice: through find_package(Velmora) and through pkg-config. Both
# hosts and the installed programs run from the moved prefix without LD_LIBRARY_PATH.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved
[[ ! -e "$work/first" ]] || fail "the prefix was not moved"

# Layout: public headers under include/Velmora, none of the private ones.
layers=(platform core output session widgets)
for h in Velmora/Velmora Velmora/version.h Velmora/widgets/velmora.h Velmora/platform/qsql_resultset.h; do
  [[ -f "$prefix/include/$h" ]] || fail "include/$h is not installed"
done
for layer in "${layers[@]}"; do
  [[ -f "$prefix/include/Velmora/velmora_${layer}_export.h" ]] || fail "the $layer export header is not installed"
done
if find "$prefix/include" -name '*_private.h' | grep -q .; then fail "private headers are installed"; fi
if find "$prefix/include" -mindepth 1 -maxdepth 1 ! -name Velmora | grep -q .; then
  fail "headers are installed outside include/Velmora"
fi
# One library per layer, all in one folder.
libdir=$(dirname "$(find "$prefix" -name 'libvelmora_widgets.so' -print -quit)")
[[ -n "$libdir" ]] || fail "libvelmora_widgets.so is not installed"
for layer in "${layers[@]}"; do
  [[ -f "$libdir/libvelmora_$layer.so" ]] || fail "libvelmora_$layer.so is not installed beside the others"
  grep -q '^prefix=${pcfiledir}' "$libdir/pkgconfig/velmora-$layer.pc" || fail "velmora-$layer.pc does not find its prefix by itself"
done
grep -q '^prefix=${pcfiledir}' "$libdir/pkgconfig/velmora.pc" || fail "velmora.pc does not find its prefix by itself"

# Installed binaries find the libraries, and the libraries each other, through $ORIGIN.
for bin in "$prefix"/bin/* $(find "$prefix" -path '*/plugins/designer/*.so') "$libdir"/libvelmora_*.so; do
  readelf -d "$bin" | grep -E 'R(UN)?PATH' | grep -q '\$ORIGIN' || fail "$bin has no \$ORIGIN run path"
  if ldd "$bin" | grep 'libvelmora' | grep -qv "$prefix"; then fail "$bin does not load libvelmora from the prefix"; fi
done
[[ -x "$prefix/bin/velmora-print" ]] && env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/velmora-print" --help >/dev/null
plugin=$(find "$prefix" -path '*/qt6/plugins/designer/libvelmora_designer.so' -print -quit)
if [[ -z "$plugin" ]]; then
  echo "check-install: no Designer plugin in the prefix (built with VELMORA_DESIGNER=OFF?)"
elif [[ -x "$build/designer/test_designer" ]]; then
  # Designer's way in: QPluginLoader on the installed file, the widget, its task menu's page.
  VELMORA_DESIGNER_PLUGIN_FILE=$plugin QT_QPA_PLATFORM=offscreen "$build/designer/test_designer" >"$work/designer.log" 2>&1 \
    || { cat "$work/designer.log" >&2; fail "the installed Designer plugin does not load and work"; }
fi

run_host() {
  local out
  out=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$1" "$build/examples/sample.db" "SELECT * FROM 商品销售")
  grep -q "^Velmora $(grep -Po '(?<=^Version: ).*' "$libdir/pkgconfig/velmora.pc")\$" <<<"$out" \
    || fail "$1 printed no version line: $out"
}

# 1. find_package(Velmora) against the moved prefix.
cmake -S "$root/examples/host" -B "$work/host-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/host-cmake" >/dev/null
run_host "$work/host-cmake/velmora-host"

# 2. pkg-config velmora against the moved prefix.
export PKG_CONFIG_PATH="$libdir/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
[[ $(pkg-config --variable=libdir velmora) -ef "$libdir" ]] || fail "pkg-config's libdir is not the moved one"
[[ " $(pkg-config --libs velmora-session) " == *" -lvelmora_platform "* ]] \
  || fail "velmora-session does not bring the layers below it"
# shellcheck disable=SC2046
c++ -std=c++20 -fPIC -o "$work/host-pkgconfig" "$root/examples/host/main.cpp" $(pkg-config --cflags --libs velmora) \
  -Wl,-rpath,"$(pkg-config --variable=libdir velmora)"
run_host "$work/host-pkgconfig"

echo "installed package moves, and hosts build and run with find_package and pkg-config"
