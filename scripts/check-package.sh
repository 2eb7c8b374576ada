#!/usr/bin/env bash
# Packs a build tree into the Debian packages velmora and velmora-dev (scripts/package.sh),
# checks their control fields and file lists, unpacks both with dpkg-deb -x into a temporary
# root and builds and runs the example host against that root, with find_package(Velmora) and
# with pkg-config; the packaged programs and Designer plugin run from there too.
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap '[[ -n "${KEEP_WORK:-}" ]] || rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

"$root/scripts/package.sh" --build-dir "$build" "$work/debs" >"$work/package.log" 2>&1 \
  || { cat "$work/package.log" >&2; fail "scripts/package.sh failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n "$version" ]] || fail "no project version in $build/CMakeCache.txt"
arch=$(dpkg --print-architecture)
runtime=$work/debs/velmora_${version}_$arch.deb
dev=$work/debs/velmora-dev_${version}_$arch.deb
for deb in "$runtime" "$dev"; do [[ -f "$deb" ]] || fail "$(basename "$deb") was not made"; done

# Control fields: the project's version, dependencies found and stated.
field() { dpkg-deb -f "$1" "$2"; }
for deb in "$runtime" "$dev"; do
  [[ $(field "$deb" Version) == "$version" ]] || fail "$(basename "$deb"): Version $(field "$deb" Version), not $version"
  [[ $(field "$deb" Architecture) == "$arch" ]] || fail "$(basename "$deb"): Architecture $(field "$deb" Architecture)"
  [[ -n $(field "$deb" Depends) ]] || fail "$(basename "$deb") has no Depends"
  [[ -n $(field "$deb" Maintainer) && -n $(field "$deb" Description) ]] || fail "$(basename "$deb") lacks Maintainer or Description"
done
[[ $(field "$runtime" Package) == velmora && $(field "$dev" Package) == velmora-dev ]] || fail "package names"
runtime_depends=", $(field "$runtime" Depends),"
# From dpkg-shlibdeps: the C library, Qt's widgets (the control) and its Designer library (the plugin).
for dep in libc6 libqt6widgets6 libqt6designer6 libsqlite3-0 libodbc2 libcups2 fonts-arphic-uming; do
  [[ "$runtime_depends" =~ [,\ ]$dep[\ ,] ]] || fail "velmora does not depend on $dep: $runtime_depends"
done
dev_depends=", $(field "$dev" Depends),"
[[ "$dev_depends" == *", velmora (= $version),"* ]] || fail "velmora-dev does not depend on velmora (= $version): $dev_depends"
[[ "$dev_depends" == *" qt6-base-dev,"* ]] || fail "velmora-dev does not depend on qt6-base-dev: $dev_depends"
dpkg-deb --ctrl-tarfile "$runtime" | tar -t | grep -qx './shlibs' || fail "velmora has no shlibs file"

# File lists: every file in one package only, owned by root.
list() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||'; }
list "$runtime" | sort >"$work/runtime.txt"
list "$dev" | sort >"$work/dev.txt"
both=$(comm -12 "$work/runtime.txt" "$work/dev.txt")
[[ -z "$both" ]] || fail "in both packages: $both"
for deb in "$runtime" "$dev"; do
  if dpkg-deb -c "$deb" | awk '{print $2}' | grep -v '^root/root$' | grep -q .; then
    fail "$(basename "$deb") holds files not owned by root/root"
  fi
done
has() { grep -Eqx "$2" "$work/$1.txt" || fail "$1 package lacks $2"; }
lacks() { if grep -Eq "$2" "$work/$1.txt"; then fail "$1 package holds $(grep -E "$2" "$work/$1.txt" | head -1)"; fi; }
has runtime 'usr/bin/velmora-print'
has runtime 'usr/bin/velmora-demo'
for layer in platform core output session widgets; do
  has runtime "usr/lib(/[^/]+)?/libvelmora_$layer\\.so\\.0"
  has runtime "usr/lib(/[^/]+)?/libvelmora_$layer\\.so\\.$version"
  has dev "usr/lib(/[^/]+)?/libvelmora_$layer\\.so"
  has dev "usr/include/Velmora/$layer/.+\\.h"
done
has runtime 'usr/lib/[^/]+/qt6/plugins/designer/libvelmora_designer\.so'
has runtime 'usr/share/velmora/examples/sample\.db'
has runtime 'usr/share/doc/velmora/copyright'
lacks runtime '^usr/include/|\.pc$|\.cmake$|/libvelmora_(platform|core|output|session|widgets)\.so$'
has dev 'usr/include/Velmora/Velmora'
has dev 'usr/include/Velmora/version\.h'
has dev 'usr/include/Velmora/widgets/velmora\.h'
has dev 'usr/lib(/[^/]+)?/cmake/Velmora/VelmoraConfig\.cmake'
has dev 'usr/lib(/[^/]+)?/cmake/Velmora/VelmoraConfigVersion\.cmake'
has dev 'usr/lib(/[^/]+)?/pkgconfig/velmora\.pc'
has dev 'usr/share/doc/velmora-dev/copyright'
lacks dev '^usr/bin/|\.so\.[0-9]|_private\.h$|plugins/'
# The stripped programs and libraries carry no debugging sections.
dpkg-deb -x "$runtime" "$work/root"
dpkg-deb -x "$dev" "$work/root"
usr=$work/root/usr
libdir=$(dirname "$(find "$usr/lib" -name 'libvelmora_widgets.so.0' -print -quit)")
for elf in "$usr/bin/velmora-print" "$libdir/libvelmora_widgets.so.$version"; do
  if readelf -S "$elf" | grep -q '\.debug_info'; then fail "$elf is not stripped"; fi
done

# The unpacked tree works where it lies: programs, plugin and hosts load libvelmora from it.
for bin in "$usr/bin/velmora-print" "$usr/bin/velmora-demo" "$(find "$usr" -name libvelmora_designer.so)"; do
  if ldd "$bin" | grep libvelmora | grep -qv "$work/root"; then fail "$bin loads libvelmora from outside the unpacked tree"; fi
done
sample=$usr/share/velmora/examples/sample.db
env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$usr/bin/velmora-print" --sqlite "$sample" \
  --sql "SELECT * FROM 商品销售" --style 2 --pdf "$work/sample.pdf" --answers yes >/dev/null 2>"$work/print.log" \
  || { cat "$work/print.log" >&2; fail "the packaged velmora-print did not print the sample"; }
[[ -s "$work/sample.pdf" ]] || fail "the packaged velmora-print wrote no PDF"
if [[ -x "$build/designer/test_designer" ]]; then
  VELMORA_DESIGNER_PLUGIN_FILE=$(find "$usr" -name libvelmora_designer.so) QT_QPA_PLATFORM=offscreen \
    "$build/designer/test_designer" >"$work/designer.log" 2>&1 \
    || { cat "$work/designer.log" >&2; fail "the packaged Designer plugin does not load and work"; }
fi

run_host() {
  local out
  out=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$1" "$sample" "SELECT * FROM 商品销售") \
    || fail "$1 failed: $out"
  grep -qx "Velmora $version" <<<"$out" || fail "$1 printed no version line: $out"
}
cmake -S "$root/examples/host" -B "$work/host-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$usr" >"$work/host.log" 2>&1 \
  && cmake --build "$work/host-cmake" >>"$work/host.log" 2>&1 \
  || { cat "$work/host.log" >&2; fail "the example host does not build with find_package(Velmora) from the packages"; }
grep -q "Velmora_DIR:PATH=$libdir/cmake/Velmora" "$work/host-cmake/CMakeCache.txt" \
  || fail "find_package(Velmora) did not find the unpacked package"
run_host "$work/host-cmake/velmora-host"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
[[ $(pkg-config --variable=libdir velmora) -ef "$libdir" ]] || fail "pkg-config's libdir is not the unpacked one"
# shellcheck disable=SC2046
c++ -std=c++20 -fPIC -o "$work/host-pkgconfig" "$root/examples/host/main.cpp" $(pkg-config --cflags --libs velmora) \
  -Wl,-rpath,"$libdir" >"$work/host.log" 2>&1 \
  || { cat "$work/host.log" >&2; fail "the example host does not build with pkg-config velmora from the packages"; }
run_host "$work/host-pkgconfig"

echo "velmora and velmora-dev $version: fields and files checked; unpacked, the example host builds and runs both ways"
