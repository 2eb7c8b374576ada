#!/usr/bin/env bash
# Packs a build tree into the Debian packages libvelmora-widgets0, velmora, velmora-designer and
# velmora-dev (scripts/package.sh, which also runs lintian on them), checks their control fields
# and file lists, unpacks them with dpkg-deb -x into a temporary root and builds and runs the
# example host against that root, with find_package(Velmora) and with pkg-config; the packaged
# programs and Designer plugin run from there too.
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
libs=$work/debs/libvelmora-widgets0_${version}_$arch.deb
programs=$work/debs/velmora_${version}_$arch.deb
designer=$work/debs/velmora-designer_${version}_$arch.deb
dev=$work/debs/velmora-dev_${version}_$arch.deb
debs=("$libs" "$programs" "$dev")
[[ -x "$build/designer/test_designer" || -f "$build/plugins/designer/libvelmora_designer.so" ]] && debs+=("$designer")
for deb in "${debs[@]}"; do [[ -f "$deb" ]] || fail "$(basename "$deb") was not made"; done

# Control fields: the project's version, dependencies found and stated.
field() { dpkg-deb -f "$1" "$2"; }
for deb in "${debs[@]}"; do
  [[ $(field "$deb" Version) == "$version" ]] || fail "$(basename "$deb"): Version $(field "$deb" Version), not $version"
  [[ $(field "$deb" Architecture) == "$arch" ]] || fail "$(basename "$deb"): Architecture $(field "$deb" Architecture)"
  [[ -n $(field "$deb" Depends) ]] || fail "$(basename "$deb") has no Depends"
  [[ -n $(field "$deb" Maintainer) && -n $(field "$deb" Description) ]] || fail "$(basename "$deb") lacks Maintainer or Description"
  # The libraries' package is the one the others ask for, at their own version.
  if [[ $deb != "$libs" ]]; then
    [[ ", $(field "$deb" Depends)," == *", libvelmora-widgets0 (= $version),"* ]] \
      || fail "$(basename "$deb") does not depend on libvelmora-widgets0 (= $version): $(field "$deb" Depends)"
  fi
done
[[ $(field "$libs" Package) == libvelmora-widgets0 && $(field "$programs" Package) == velmora && $(field "$dev" Package) == velmora-dev ]] \
  || fail "package names"
depends_of() { echo ", $(field "$1" Depends),"; }
# From dpkg-shlibdeps: the C library, Qt's widgets (the control), the database and print libraries.
for dep in libc6 libqt6widgets6 libsqlite3-0 libodbc2 libcups2 fonts-arphic-uming; do
  [[ "$(depends_of "$libs")" =~ [,\ ]$dep[\ ,] ]] || fail "libvelmora-widgets0 does not depend on $dep: $(depends_of "$libs")"
done
# Qt Designer comes with the plugin's package only: a run-time install does not pull it in.
for deb in "$libs" "$programs" "$dev"; do
  if [[ "$(depends_of "$deb")" == *libqt6designer* ]]; then fail "$(basename "$deb") pulls Qt Designer in: $(depends_of "$deb")"; fi
done
if [[ -f "$designer" ]]; then
  [[ "$(depends_of "$designer")" =~ [,\ ]libqt6designer6[\ ,] ]] || fail "velmora-designer does not depend on libqt6designer6"
fi
[[ "$(depends_of "$dev")" == *" qt6-base-dev,"* ]] || fail "velmora-dev does not depend on qt6-base-dev: $(depends_of "$dev")"
dpkg-deb --ctrl-tarfile "$libs" | tar -t | grep -qx './shlibs' || fail "libvelmora-widgets0 has no shlibs file"
# The linker cache is refreshed by a trigger, not by maintainer scripts; no package has any
# (so that removing and purging leave nothing behind).
dpkg-deb --ctrl-tarfile "$libs" | tar -xO ./triggers | grep -qx 'activate-noawait ldconfig' \
  || fail "libvelmora-widgets0 has no ldconfig trigger"
for deb in "${debs[@]}"; do
  if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qE '^\./(preinst|postinst|prerm|postrm)$'; then
    fail "$(basename "$deb") has maintainer scripts"
  fi
done

# File lists: every file in one package only, owned by root.
list() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||'; }
list "$libs" | sort >"$work/libs.txt"
list "$programs" | sort >"$work/programs.txt"
list "$dev" | sort >"$work/dev.txt"
if [[ -f "$designer" ]]; then list "$designer" | sort >"$work/designer.txt"; else : >"$work/designer.txt"; fi
both=$(sort "$work"/{libs,programs,dev,designer}.txt | uniq -d)
[[ -z "$both" ]] || fail "in more than one package: $both"
for deb in "${debs[@]}"; do
  if dpkg-deb -c "$deb" | awk '{print $2}' | grep -v '^root/root$' | grep -q .; then
    fail "$(basename "$deb") holds files not owned by root/root"
  fi
done
has() { grep -Eqx "$2" "$work/$1.txt" || fail "$1 package lacks $2"; }
lacks() { if grep -Eq "$2" "$work/$1.txt"; then fail "$1 package holds $(grep -E "$2" "$work/$1.txt" | head -1)"; fi; }
has programs 'usr/bin/velmora-print'
has programs 'usr/bin/velmora-demo'
has programs 'usr/share/man/man1/velmora-print\.1\.gz'
has programs 'usr/share/man/man1/velmora-demo\.1\.gz'
has programs 'usr/share/velmora/examples/sample\.db'
for layer in platform core output session widgets; do
  has libs "usr/lib(/[^/]+)?/libvelmora_$layer\\.so\\.0"
  has libs "usr/lib(/[^/]+)?/libvelmora_$layer\\.so\\.$version"
  has dev "usr/lib(/[^/]+)?/libvelmora_$layer\\.so"
  has dev "usr/include/Velmora/$layer/.+\\.h"
done
[[ -f "$designer" ]] && has designer 'usr/lib/[^/]+/qt6/plugins/designer/libvelmora_designer\.so'
for package in libs programs dev designer; do
  [[ -s "$work/$package.txt" ]] || continue
  grep -Eqx 'usr/share/doc/[^/]+/copyright' "$work/$package.txt" || fail "$package package has no copyright file"
  grep -Eqx 'usr/share/doc/[^/]+/changelog\.gz' "$work/$package.txt" || fail "$package package has no changelog.gz"
done
lacks libs '^usr/bin/|^usr/include/|\.pc$|\.cmake$|/libvelmora_(platform|core|output|session|widgets)\.so$|plugins/'
lacks programs '^usr/lib/|^usr/include/'
has dev 'usr/include/Velmora/Velmora'
has dev 'usr/include/Velmora/version\.h'
has dev 'usr/include/Velmora/widgets/velmora\.h'
has dev 'usr/lib(/[^/]+)?/cmake/Velmora/VelmoraConfig\.cmake'
has dev 'usr/lib(/[^/]+)?/cmake/Velmora/VelmoraConfigVersion\.cmake'
has dev 'usr/lib(/[^/]+)?/pkgconfig/velmora\.pc'
lacks dev '^usr/bin/|\.so\.[0-9]|_private\.h$|plugins/'
# The stripped programs and libraries carry no debugging sections.
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$work/root"; done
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
  # Printed without a window: the PDF holds the table.
  rm -f "$work/host.pdf"
  out=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$1" "$sample" "SELECT * FROM 商品销售" "$work/host.pdf") \
    || fail "$1 did not print without a window: $out"
  grep -qE '^printed [1-9][0-9]* page' <<<"$out" || fail "$1 printed no pages: $out"
  [[ $(pdftotext "$work/host.pdf" -) == *商品销售表* ]] || fail "$1: the PDF does not hold the table's title"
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

echo "libvelmora-widgets0, velmora, velmora-designer and velmora-dev $version: lintian clean, fields and files checked; unpacked, the example host builds and runs both ways"
