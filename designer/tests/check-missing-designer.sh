#!/usr/bin/env bash
# Configuration with Designer's dependencies hidden (as on a machine without libqt6opengl6-dev)
# stops with a message that says what to install and how to build without the plugin; with
# -DVELMORA_DESIGNER=OFF (or the older -DBUILD_DESIGNERPLUGIN=OFF) it succeeds.
# Usage: check-missing-designer.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=(-G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_Qt6OpenGLWidgets=ON -DVELMORA_BUILD_TESTS=OFF
        -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_APPS=OFF)

if cmake -S "$src" -B "$work/on" "${common[@]}" >"$work/on.log" 2>&1; then
  echo "configuration succeeded without Designer's dependencies" >&2; exit 1
fi
for part in "The Qt Designer plugin needs" "libqt6opengl6-dev" "-DVELMORA_DESIGNER=OFF"; do
  grep -qF -- "$part" <(tr -s ' \n' ' ' <"$work/on.log") || { echo "message lacks \"$part\":" >&2; cat "$work/on.log" >&2; exit 1; }
done
for off in -DVELMORA_DESIGNER=OFF -DBUILD_DESIGNERPLUGIN=OFF; do
  cmake -S "$src" -B "$work/off$off" "${common[@]}" "$off" >"$work/off.log" 2>&1 \
    || { echo "configuration with $off failed:" >&2; cat "$work/off.log" >&2; exit 1; }
  grep -q '^VELMORA_DESIGNER:BOOL=OFF' "$work/off$off/CMakeCache.txt" || { echo "$off did not switch the plugin off" >&2; exit 1; }
done
echo "missing Designer dependencies stop the configuration; VELMORA_DESIGNER=OFF builds without the plugin"
