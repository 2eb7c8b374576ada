#!/usr/bin/env bash
# Real-window check: shows the preview window 打印 (sample database, FormShow) under a private Xvfb
# at device pixel ratios 1 and 2, photographs it through the X server, checks that ratio 2 is drawn
# at the screen's resolution, and saves the pictures under build/artifacts/.
# Usage: scripts/screenshot.sh [preset]   (default: default; the preset must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
program="build/$preset/tests/test_apps"
[[ -x "$program" ]] || { echo "screenshot.sh: $program is not built (cmake --build --preset $preset)" >&2; exit 2; }
QT_QPA_PLATFORM=offscreen "$program" --gtest_filter='RealWindow.*'
ls -l build/artifacts/preview-ratio*.png
