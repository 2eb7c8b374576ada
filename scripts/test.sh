#!/usr/bin/env bash
# Builds Velmora and runs its whole test suite: with the default preset, with AddressSanitizer +
# UndefinedBehaviorSanitizer (the asan preset), and the fuzz targets for 35 s each (FUZZ_SECONDS).
# Usage: scripts/test.sh [preset...]   e.g. scripts/test.sh default   for a quick run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test

presets=("$@")
((${#presets[@]})) || presets=(default asan fuzz)
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Qt keeps process-lifetime allocations that LeakSanitizer would report; everything else halts.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  if [[ $preset == fuzz ]]; then
    scripts/fuzz.sh "${FUZZ_SECONDS:-35}"
    continue
  fi
  cmake --preset "$preset" -DVELMORA_BUILD_TESTS=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  # A short soak of velmora-print under the sanitizers; the full one is scripts/soak.sh alone.
  if [[ $preset == asan ]]; then SOAK_RUNS=${SOAK_RUNS:-5} SOAK_SIGNALS=${SOAK_SIGNALS:-5} scripts/soak.sh build/asan; fi
done
