#!/usr/bin/env bash
# Compares builds on the whole-table print of the two benchmark tables:
#   - 商品销售 (bench_table.h), style 2 on A4 landscape sheets, 宋体 10 pt;
#   - goods, ten columns of real width, style 2 on the control's default paper and fonts.
# For each build and table: instructions of the whole process (callgrind; steady on a shared
# machine, where wall times vary more than the differences looked for), peak memory (largest max
# RSS of a few runs), the pages and the PDF's size, and the wall time against tool_print_floor
# drawing the same lines: paired runs (the print, then the floor, right after each other, pinned to
# one core when taskset is there), the median of the pairs' ratios.
#
#   scripts/bench-compare.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR   (or one build dir alone)
#   BENCH_PAIRS=7 BENCH_CALLGRIND=0 scripts/bench-compare.sh ...
#
# Each build dir needs apps/velmora-print; the last also needs bench/tool_bench_db and
# bench/tool_print_floor. Prints one Markdown table a benchmark table: a row per build and the
# ratios of the last to the first. Needs valgrind (unless BENCH_CALLGRIND=0), /usr/bin/time and
# pdfinfo.
set -euo pipefail

(($# >= 1)) || { echo "usage: $0 BUILD_DIR [BUILD_DIR...]" >&2; exit 2; }
callgrind=${BENCH_CALLGRIND:-1}
tools=(pdfinfo)
((callgrind)) && tools+=(valgrind)
for tool in "${tools[@]}"; do
    command -v $tool >/dev/null || { echo "bench-compare: $tool is missing" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "bench-compare: /usr/bin/time is missing" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
runs=${BENCH_RUNS:-3}
pairs=${BENCH_PAIRS:-5}
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "${BENCH_CPU:-$(($(nproc) - 1))}"); fi
lastBuild=${*: -1}
floorTool=$lastBuild/bench/tool_print_floor

"$lastBuild/bench/tool_bench_db" "$work/shop.db"
"$lastBuild/bench/tool_bench_db" --goods "$work/goods.db"

# The two tables: the job's options and the floor's paper and font.
shopJob=(--sqlite "$work/shop.db" --sql "SELECT * FROM 商品销售" --title 商品销售表 --font-body 宋体,10
    --date 2024-05-01 --style 2 --paper 16838x11906 --answers yes)
goodsJob=(--sqlite "$work/goods.db" --sql "SELECT * FROM goods" --title 商品库存表 --date 2024-05-01 --style 2
    --answers yes)

# floorArgs NAME BUILD JOB...: the floor's options for the same lines, written to NAME.floor.
floorArgs() {
    local name=$1 vp=$2/apps/velmora-print
    shift 2
    local job=("$@") query=()
    "$vp" "${job[@]}" --lines >"$work/$name.lines" 2>/dev/null
    "$vp" "${job[@]}" --layout >"$work/$name.layout" 2>/dev/null
    local rowsPerPage paper
    rowsPerPage=$(awk -F= '$1 == "lonRows1" { print $2 }' "$work/$name.layout")
    # The paper the job printed on, in twips, from the PDF's first page (points).
    "$vp" "${job[@]}" --pdf "$work/$name.probe.pdf" >/dev/null 2>&1
    paper=$(pdfinfo "$work/$name.probe.pdf" | awk '/^Page size:/ { printf "%dx%d", $3 * 20 + 0.5, $5 * 20 + 0.5 }')
    echo "--lines $work/$name.lines --rows-per-page $rowsPerPage --paper $paper --font 宋体,10 --pdf $work/$name.floor.pdf" >"$work/$name.floor"
}

# measure NAME BUILD JOB...: writes NAME.instructions, NAME.rss (KiB), NAME.pages, NAME.bytes,
# NAME.ratio (median of the paired wall-time ratios to the floor) and NAME.floorbytes.
measure() {
    local name=$1 vp=$2/apps/velmora-print
    shift 2
    local job=("$@")
    if ((callgrind)); then
        valgrind --tool=callgrind --callgrind-out-file="$work/$name.cg" "$vp" "${job[@]}" \
            --pdf "$work/$name.pdf" 2>"$work/$name.cglog" >/dev/null
        awk '/^summary:/ { print $2 }' "$work/$name.cg" >"$work/$name.instructions"
    else
        echo 0 >"$work/$name.instructions"
    fi
    local peak=0 rss
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%M' -o "$work/$name.time" "$vp" "${job[@]}" --pdf "$work/$name.pdf" >/dev/null 2>&1
        rss=$(tail -1 "$work/$name.time")
        ((rss > peak)) && peak=$rss
    done
    echo "$peak" >"$work/$name.rss"
    pdfinfo "$work/$name.pdf" | awk '/^Pages:/ { print $2 }' >"$work/$name.pages"
    stat -c %s "$work/$name.pdf" >"$work/$name.bytes"
    local floor
    read -r -a floor <"$work/${name%%-*}.floor"
    : >"$work/$name.ratios"
    for _ in $(seq "$pairs"); do
        /usr/bin/time -f '%e' -o "$work/$name.wall" "${pin[@]}" "$vp" "${job[@]}" --pdf "$work/$name.pdf" >/dev/null 2>&1
        /usr/bin/time -f '%e' -o "$work/$name.floorwall" "${pin[@]}" "$floorTool" "${floor[@]}" >/dev/null 2>&1
        awk -v a="$(tail -1 "$work/$name.wall")" -v b="$(tail -1 "$work/$name.floorwall")" \
            'BEGIN { printf "%.4f %s %s\n", a / b, a, b }' >>"$work/$name.ratios"
    done
    sort -n "$work/$name.ratios" | awk '{ r[NR] = $0 } END { print r[int((NR + 1) / 2)] }' >"$work/$name.ratio"
    stat -c %s "${floor[-1]}" >"$work/$name.floorbytes"
}

builds=("$@")
for table in shop goods; do
    if [[ $table == shop ]]; then job=("${shopJob[@]}"); title="商品销售, A4 landscape, 宋体 10 pt"; else
        job=("${goodsJob[@]}"); title="goods (ten columns of real width), the control's default paper and fonts"; fi
    floorArgs "$table" "$1" "${job[@]}"
    i=0
    for build in "$@"; do measure "$table-b$i" "$build" "${job[@]}"; i=$((i + 1)); done

    echo
    echo "$title, style 2, whole table; wall time against tool_print_floor: median of $pairs paired runs"
    echo
    printf '| Build | Instructions (callgrind) | Peak memory (max RSS) | Pages | PDF (floor) | Wall / floor (median; range) |\n'
    printf '| --- | --- | --- | --- | --- | --- |\n'
    for ((k = 0; k < i; k++)); do
        n=$table-b$k
        read -r ratio wall floorWall <"$work/$n.ratio"
        low=$(sort -n "$work/$n.ratios" | head -1 | cut -d' ' -f1)
        high=$(sort -n "$work/$n.ratios" | tail -1 | cut -d' ' -f1)
        awk -v b="${builds[k]}" -v ins="$(cat "$work/$n.instructions")" -v rss="$(cat "$work/$n.rss")" \
            -v pages="$(cat "$work/$n.pages")" -v bytes="$(cat "$work/$n.bytes")" -v fb="$(cat "$work/$n.floorbytes")" \
            -v r="$ratio" -v lo="$low" -v hi="$high" -v w="$wall" -v fw="$floorWall" \
            'BEGIN { printf "| %s | %.2f G | %.1f MiB | %d | %.2f MB (%.2f MB, %.3f×) | %.3f× (%.3f–%.3f; %s s / %s s) |\n",
                     b, ins / 1e9, rss / 1024, pages, bytes / 1e6, fb / 1e6, bytes / fb, r, lo, hi, w, fw }'
    done
    if ((i > 1)); then
        last=$((i - 1))
        awk -v bi="$(cat "$work/$table-b0.instructions")" -v ai="$(cat "$work/$table-b$last.instructions")" \
            -v br="$(cat "$work/$table-b0.rss")" -v ar="$(cat "$work/$table-b$last.rss")" \
            -v bb="$(cat "$work/$table-b0.bytes")" -v ab="$(cat "$work/$table-b$last.bytes")" \
            'BEGIN { printf "| last / first | %s | %.3f× | | %.3f× | |\n", (bi > 0 ? sprintf("%.3f×", ai / bi) : ""), ar / br, ab / bb }'
    fi
done
