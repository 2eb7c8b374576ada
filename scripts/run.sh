#!/usr/bin/env bash
# Builds Velmora and runs its main job on the bundled sample database.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build --preset default -j "$(nproc)"

bin=build/default/apps
if [[ -x $bin/velmora-print ]]; then
  db=build/default/examples/sample.db
  QT_QPA_PLATFORM=offscreen $bin/velmora-print --sqlite "$db" --sql "SELECT * FROM 商品销售" --title "商品销售表" --seq --lines
else
  echo "velmora-print is not built yet."
fi
