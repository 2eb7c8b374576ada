#!/usr/bin/env bash
# Real-window check: shows the preview window 打印 (sample database, FormShow) under a private Xvfb
# at device pixel ratios 1 and 2, photographs it through the X server, checks that ratio 2 is drawn
# at the screen's resolution, and saves the pictures under build/artifacts/. Then shows every
# window (control, 打印, 打印设置, 纸张, 字体, 属性, About) as a real X window at both ratios, checks
# that no text in it is clipped or covered, and saves each under build/artifacts/windows-xvfb/.
# Usage: scripts/screenshot.sh [preset]   (default: default; the preset must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
program="build/$preset/tests/test_integration"
walker="build/$preset/tests/test_windows"
for p in "$program" "$walker"; do
  [[ -x "$p" ]] || { echo "screenshot.sh: $p is not built (cmake --build --preset $preset)" >&2; exit 2; }
done
QT_QPA_PLATFORM=offscreen "$program" --gtest_filter='RealWindow.*'
ls -l build/artifacts/preview-ratio*.png

shots="$PWD/build/artifacts/windows-xvfb"
mkdir -p "$shots"
xvfb-run -a -s "-screen 0 2400x1800x24 -nolisten tcp" \
  env QT_QPA_PLATFORM=xcb VELMORA_WINDOW_SHOTS="$shots" "$walker" --gtest_filter='Windows/WidgetFit.*'
ls -l "$shots"
