#!/usr/bin/env bash
# Builds Velmora and runs its main job on the bundled sample database: prints the sample table's
# lines, saves a picture of the preview, prints the table to sample.pdf, and opens the demo when a
# display is present.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset app >/dev/null
cmake --build --preset app -j "$(nproc)"

bin=build/app/apps
db=build/app/examples/sample.db
query="SELECT * FROM 商品销售"
common=(--sqlite "$db" --sql "$query" --title "商品销售表" --seq --style 2)

QT_QPA_PLATFORM=offscreen "$bin/velmora-print" "${common[@]}" --lines \
  --preview-png build/app/sample-preview.png
rm -f sample.pdf
QT_QPA_PLATFORM=offscreen "$bin/velmora-print" "${common[@]}" --pdf sample.pdf --answers yes 2>/dev/null
echo
echo "Preview picture: $(pwd)/build/app/sample-preview.png"
# Pages of the PDF: pdfinfo when poppler is there, else the page objects Qt's writer leaves.
if command -v pdfinfo >/dev/null; then
  pages=$(pdfinfo sample.pdf | awk '/^Pages/{print $2}')
else
  pages=$(grep -ac '^/Type /Page$' sample.pdf || true)
fi
echo "Printed table:   $(pwd)/sample.pdf (${pages:-?} pages)"

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -z "${CI:-}" ]]; then
  echo "Opening velmora-demo…"
  "$bin/velmora-demo" "$db" &
fi
