#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and builds the example host against it through
# find_package(Velmora), then runs it once offscreen. Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$root/examples/host" -B "$work/host" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/host" >/dev/null
LD_LIBRARY_PATH="$work/prefix/lib:$work/prefix/lib/x86_64-linux-gnu:${LD_LIBRARY_PATH:-}" QT_QPA_PLATFORM=offscreen \
  "$work/host/velmora-host" "$build/examples/sample.db" "SELECT * FROM 商品销售"
echo "installed package builds and runs a host"
