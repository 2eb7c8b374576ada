#!/usr/bin/env bash
# Makes docs/images/text-mode-page1.png: page 1 of the sample table printed in text mode by
# velmora-print, read back from the printer's byte stream by the test reader and drawn dot by dot
# at 180 dpi through its model of the printer (the test
# TextModePicture.SamplePageOneAsTheStreamPutsIt). Builds the default preset with the tests first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
cmake --preset default -DVELMORA_BUILD_TESTS=ON >/dev/null
cmake --build --preset default -j "${BUILD_JOBS:-6}" --target velmora-print test_integration sample_db

mkdir -p docs/images
out=$(pwd)/docs/images/text-mode-page1.png
VELMORA_TEXT_MODE_PICTURE=$out QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
  build/default/tests/test_integration --gtest_filter='TextModePicture.*'
echo "text-mode-picture.sh: wrote $out"
