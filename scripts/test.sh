#!/usr/bin/env bash
# Builds Velmora and runs its whole test suite. Usage: scripts/test.sh [preset...] (default: default)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test

presets=("$@")
((${#presets[@]})) || presets=(default)
jobs=$(nproc)

for preset in "${presets[@]}"; do
  echo "=== preset $preset ==="
  cmake --preset "$preset" -DVELMORA_BUILD_TESTS=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  export QT_QPA_PLATFORM=offscreen
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  ctest --preset "$preset" -j "$jobs"
done
