#!/usr/bin/env bash
# Makes the README's pictures in docs/images/ from the sample database, so they can be made again
# when the windows change:
#   preview.png         the preview window 打印 as FormShow opens it over the real printer
#   print-settings.png  the dialog 打印设置 ("打 印")
#   fonts.png           the font dialog 字体 ("字 体")
#   sample-page1.png    page 1 of the sample as printed to PDF (the table of scripts/run.sh)
# The windows are real X windows on a private Xvfb display. Each table picture must have joined
# vertical rules (tests/tools/rule_gaps.py); a picture replaces the old one only when it passed.
# Usage: scripts/readme-images.sh [preset]   (default: default; the preset must be built with tests)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
build=build/$preset
program=$build/tests/test_integration
print=$build/apps/velmora-print
db=$build/examples/sample.db
for p in "$program" "$print" "$db"; do
  [[ -e "$p" ]] || { echo "readme-images.sh: $p is not built (cmake --build --preset $preset)" >&2; exit 2; }
done
fail() { echo "readme-images.sh: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
  env QT_QPA_PLATFORM=xcb VELMORA_README_PICTURES="$work" "$program" \
  --gtest_filter='ReadmePictures.DISABLED_PhotographTheWindows' --gtest_also_run_disabled_tests >"$work/windows.log" 2>&1 \
  || { cat "$work/windows.log" >&2; fail "photographing the windows failed"; }

# The table of the preview picture: its fonts (the demo's) and its date.
QT_QPA_PLATFORM=offscreen "$print" --sqlite "$db" --sql "SELECT * FROM 商品销售" --title "商品销售表" --seq --style 2 \
  --font-title "宋体,16,bold" --font-date "宋体,10" --font-body "宋体,10" --date 2024-03-01 \
  --pdf "$work/sample.pdf" --answers yes 2>"$work/print.log" || { cat "$work/print.log" >&2; fail "printing the sample failed"; }
# The printed page read at 600 dpi, as the print tests read it; the picture at a screen's 96.
python3 tests/tools/rule_gaps.py "$work/sample.pdf" --page 1 --dpi 600 || fail "page 1 of the sample has broken rules"
pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$work/sample.pdf" "$work/sample-page1"

# The tables on screen (the preview's canvas, the font dialog's sample): the table runs from the
# first to the last horizontal rule that spans much of the canvas (the paper-width marks above it
# are dashed and do not), and one-pixel rules on screen are antialiased mid-grey.
screen_rules() {
  convert "$1" -colorspace Gray -depth 8 "$work/check.pgm"
  python3 - "$work/check.pgm" <<'EOF'
import sys
sys.path.insert(0, "tests/tools")
import rule_gaps as rg
w, h, px = rg.read_pgm(sys.argv[1])
bits = px.translate(bytes(1 if v < 192 else 0 for v in range(256)))
ruled = [y for y in range(h) if max(map(len, bits[y * w:(y + 1) * w].split(b"\0"))) > 0.4 * w]
if len(ruled) < 2:
    sys.exit("no table found")
top, bottom = ruled[0], ruled[-1]
table = bits[top * w:(bottom + 1) * w]
found = rg.rules(w, bottom - top + 1, table)
gaps = [rg.gaps_of(w, table, r) for r in found]
print("rules=%d gaps=%d max_gap_px=%d" % (len(found), sum(g for g, _ in gaps), max((m for _, m in gaps), default=0)))
sys.exit(0 if len(found) >= 2 and not any(g for g, _ in gaps) else 1)
EOF
}
screen_rules "$work/preview-canvas.png" || fail "the preview's table has broken rules"
screen_rules "$work/fonts-canvas.png" || fail "the font dialog's sample table has broken rules"

mkdir -p docs/images
for name in preview print-settings fonts sample-page1; do
  picture=$work/$name.png
  [[ -s "$picture" ]] || fail "$name.png was not made"
  size=$(stat -c %s "$picture")
  ((size < 300 * 1024)) || fail "$name.png is $size bytes (more than 300 KB)"
  # Renamed into place within docs/images, so a reader never sees half a picture.
  cp "$picture" "docs/images/.$name.png.new"
  mv -f "docs/images/.$name.png.new" "docs/images/$name.png"
  echo "docs/images/$name.png ($(identify -format '%wx%h' "$picture") px, $size bytes)"
done
