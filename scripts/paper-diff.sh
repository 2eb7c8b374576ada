#!/usr/bin/env bash
# Compares what two builds put on paper: the bundled sample table and the ten-column benchmark
# table goods, each in the three styles, printed with velmora-print --pdf by both builds.
# For every case it checks that
#   - both PDFs have the same pages and pdftotext gives the same text (the text stays extractable),
#   - the pages are pixel-identical at 150 dpi (ImageMagick `compare -metric AE` = 0),
#   - the vertical rules of the after build's pages are joined (rule_gaps.py, paged styles).
#
#   scripts/paper-diff.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR
#   PAPER_DIFF_EVERY=1 scripts/paper-diff.sh ...   # every page (the default renders every 40th
#                                                  # page of the long tables, their first and last)
#
# Each build dir needs apps/velmora-print and examples/sample.db; the after build also needs
# bench/tool_bench_db. Needs poppler-utils (pdftoppm, pdftotext, pdfinfo), ImageMagick (compare)
# and python3. Exits 0 only when every case agrees.
set -euo pipefail

(($# == 2)) || { echo "usage: $0 BEFORE_BUILD_DIR AFTER_BUILD_DIR" >&2; exit 2; }
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
for tool in pdftoppm pdftotext pdfinfo compare python3; do
    command -v $tool >/dev/null || { echo "paper-diff: $tool is missing" >&2; exit 1; }
done
rules=${PAPER_DIFF_RULE_GAPS:-/work/shared/tools/rule_gaps.py}
every=${PAPER_DIFF_EVERY:-40}
jobs=${PAPER_DIFF_JOBS:-6}

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-paper-diff.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

"$after/bench/tool_bench_db" --goods "$work/goods.db"

failures=0
fail() {
    echo "  FAIL: $*"
    failures=$((failures + 1))
}

# pagesToCheck COUNT: the page numbers rendered, one a line.
pagesToCheck() {
    local n=$1
    if ((n <= 2 * every || every <= 1)); then
        seq 1 "$n"
    else
        { seq 1 "$every" "$n"; echo "$n"; } | sort -n -u
    fi
}

# renderPage PDF PAGE OUT: page PAGE at 150 dpi as a PPM.
renderPage() { pdftoppm -r 150 -f "$2" -l "$2" -singlefile "$1" "$3"; }
export -f renderPage

# check NAME DB QUERY OPTIONS...: prints with both builds and compares.
check() {
    local name=$1 db=$2 query=$3
    shift 3
    local dir=$work/$name
    mkdir -p "$dir"
    for side in before after; do
        local build=$before
        [[ $side == after ]] && build=$after
        "$build/apps/velmora-print" --sqlite "$db" --sql "$query" --date 2024-05-01 "$@" \
            --pdf "$dir/$side.pdf" --answers yes >/dev/null 2>"$dir/$side.err" ||
            { fail "$name: velmora-print ($side) failed: $(tail -1 "$dir/$side.err")"; return; }
    done
    local pages pagesAfter
    pages=$(pdfinfo "$dir/before.pdf" | awk '/^Pages:/ { print $2 }')
    pagesAfter=$(pdfinfo "$dir/after.pdf" | awk '/^Pages:/ { print $2 }')
    echo "$name: $pages pages before, $pagesAfter after; PDF $(stat -c %s "$dir/before.pdf") → $(stat -c %s "$dir/after.pdf") bytes"
    [[ $pages == "$pagesAfter" ]] || { fail "$name: the page counts differ"; return; }
    pdftotext "$dir/before.pdf" "$dir/before.txt"
    pdftotext "$dir/after.pdf" "$dir/after.txt"
    if ! cmp -s "$dir/before.txt" "$dir/after.txt"; then
        fail "$name: pdftotext differs ($(diff "$dir/before.txt" "$dir/after.txt" | grep -c '^[<>]') lines)"
    elif [[ ! -s $dir/after.txt ]]; then
        fail "$name: pdftotext gives no text"
    fi
    local list=$dir/pages
    pagesToCheck "$pages" >"$list"
    for side in before after; do
        xargs -P "$jobs" -I{} bash -c "renderPage '$dir/$side.pdf' {} '$dir/$side-{}'" <"$list"
    done
    local differing=0 p ae
    while read -r p; do
        if ! cmp -s "$dir/before-$p.ppm" "$dir/after-$p.ppm"; then
            ae=$(compare -metric AE "$dir/before-$p.ppm" "$dir/after-$p.ppm" null: 2>&1 || true)
            [[ $ae == 0 ]] && continue
            echo "    page $p: $ae pixels differ"
            differing=$((differing + 1))
        fi
    done <"$list"
    ((differing == 0)) || fail "$name: $differing of $(wc -l <"$list") pages differ at 150 dpi"
    echo "  pixel-identical at 150 dpi: $(($(wc -l <"$list") - differing)) of $(wc -l <"$list") pages checked"
    if [[ $name != *style0* && -f $rules ]]; then
        local last
        last=$(tail -1 "$list")
        for p in 1 "$last"; do
            python3 "$rules" "$dir/after.pdf" --page "$p" --dpi 600 >"$dir/gaps-$p.txt" 2>&1 ||
                fail "$name: rules broken on page $p: $(tail -1 "$dir/gaps-$p.txt")"
        done
        echo "  rules joined on pages 1 and $last: $(head -1 "$dir/gaps-1.txt")"
    fi
    rm -f "$dir"/*.ppm
}

sample=(--title 商品销售表 --seq)
goods=(--title 商品库存表)
for style in 0 1 2; do
    check "sample-style$style" "$after/examples/sample.db" "SELECT * FROM 商品销售" "${sample[@]}" --style $style
done
for style in 0 1 2; do
    check "goods-style$style" "$work/goods.db" "SELECT * FROM goods" "${goods[@]}" --style $style
done

if ((failures > 0)); then
    echo "paper-diff: $failures check(s) failed"
    exit 1
fi
echo "paper-diff: the same on paper"
