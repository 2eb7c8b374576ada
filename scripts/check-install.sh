#!/usr/bin/env bash
# Installs a build tree into a temporary prefix, moves the prefix elsewhere, and builds the example
# host against the moved copy twice: through find_package(Velmora) and through pkg-config. Both
# hosts and the installed programs run from the moved prefix without LD_LIBRARY_PATH. Then builds
# tests/clashing-host both ways: a host whose own folders are named like the library's layers and
# come first on its include path, with a Designer form holding the control run through uic.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap '[[ -n "${KEEP_WORK:-}" ]] || rm -rf "$work"' EXIT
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

# 3. The clashing host. Its own src/platform/error.h (another Error), src/session/print_job.h,
# src/widgets/velmora.h and src/version.h stand where the library's headers would be found if they
# were included by any name but <Velmora/...>; every other header name of the package is shadowed
# there by one that stops the compiler.
clash=$work/clashing-host
cp -r "$root/tests/clashing-host" "$clash"
while IFS= read -r h; do
  [[ -e "$clash/src/$h" ]] && continue
  mkdir -p "$(dirname "$clash/src/$h")"
  printf '#error "the host'"'"'s own %s was included in place of <Velmora/%s>"\n' "$h" "$h" >"$clash/src/$h"
done < <(cd "$prefix/include/Velmora" && find . -name '*.h' -printf '%P\n')
version=$(pkg-config --modversion velmora)
run_clashing_host() {
  local out
  out=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$1" "$build/examples/sample.db") \
    || fail "$1 failed: $out"
  [[ "$out" == "报表打印 3.2.1: 商品销售 ×2, Velmora $version, style 2, title 商品销售表" ]] \
    || fail "$1 printed: $out"
}
build_log=$work/clash-build.log
# 3a. CMake: the form through AUTOUIC; the host's src first, the package's include folder after it.
cmake -S "$clash" -B "$work/clash-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$build_log" 2>&1 \
  && cmake --build "$work/clash-cmake" >>"$build_log" 2>&1 \
  || { cat "$build_log" >&2; fail "the clashing host does not build with find_package(Velmora)"; }
grep -rq '#include <Velmora/widgets/velmora.h>' "$work/clash-cmake" --include=ui_host_form.h \
  || fail "uic did not write #include <Velmora/widgets/velmora.h>"
run_clashing_host "$work/clash-cmake/clashing-host"
# 3b. pkg-config: uic by hand, -Isrc before the package's flags, every warning an error.
uic=$(pkg-config --variable=libexecdir Qt6Core)/uic
mkdir -p "$work/clash-pc"
"$uic" -o "$work/clash-pc/ui_host_form.h" "$clash/host_form.ui"
clash_cxx=(c++ -std=c++20 -fPIC -Wall -Wextra -Werror -I"$clash/src" -I"$work/clash-pc")
# shellcheck disable=SC2046
"${clash_cxx[@]}" -o "$work/clash-pc/clashing-host" "$clash/main.cpp" "$clash/src/platform/error.cpp" \
  "$clash/src/session/print_job.cpp" $(pkg-config --cflags --libs velmora) -Wl,-rpath,"$libdir" >"$build_log" 2>&1 \
  || { cat "$build_log" >&2; fail "the clashing host does not build with pkg-config velmora"; }
run_clashing_host "$work/clash-pc/clashing-host"
# The fixture bites: with one library header including "platform/error.h" the host stops building.
cp -r "$prefix/include" "$work/bent-include"
sed -i 's|#include <Velmora/platform/error.h>|#include "platform/error.h"|' "$work/bent-include/Velmora/platform/dao_recordset.h"
grep -q '"platform/error.h"' "$work/bent-include/Velmora/platform/dao_recordset.h" || fail "dao_recordset.h no longer includes error.h"
# shellcheck disable=SC2046
if "${clash_cxx[@]}" -fsyntax-only "$clash/main.cpp" -I"$work/bent-include" $(pkg-config --cflags velmora) >/dev/null 2>&1; then
  fail "the clashing host built although a library header included \"platform/error.h\""
fi

echo "installed package moves, and hosts build and run with find_package and pkg-config, also with clashing folders"
