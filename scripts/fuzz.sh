#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its checked-in seed
# corpus (copied, so the corpus in the tree is not changed). Usage: scripts/fuzz.sh [seconds] (35
# per target: the four targets take about two and a half minutes together)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-35}

CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_FUZZ=ON \
  -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_APPS=OFF -DVELMORA_DESIGNER=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)"

failed=0
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  binary=build/fuzz/fuzz/$target
  [[ -x $binary ]] || { echo "fuzz: no target built for $corpus"; failed=1; continue; }
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/
  echo "=== fuzz $target for ${seconds}s ==="
  if ! "$binary" -max_total_time="$seconds" -print_final_stats=1 "$work" 2>&1 | tail -n 12; then
    failed=1
  fi
  rm -rf "$work"
done
exit $failed
