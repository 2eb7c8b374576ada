#!/usr/bin/env bash
# Compares two builds on the whole-table print of the benchmark database: instructions of the whole
# process (callgrind; steady on a shared machine, where wall times vary more than the differences
# looked for), peak memory (largest max RSS of a few runs) and the pages printed.
#
#   scripts/bench-compare.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR   (or one build dir alone)
#
# Each build dir needs apps/velmora-print; the first also needs bench/tool_bench_db. Prints one
# Markdown table: a row per build and the ratios of the last to the first. Needs valgrind, /usr/bin/time and pdfinfo.
set -euo pipefail

(($# >= 1)) || { echo "usage: $0 BUILD_DIR [BUILD_DIR...]" >&2; exit 2; }
for tool in valgrind pdfinfo; do
    command -v $tool >/dev/null || { echo "bench-compare: $tool is missing" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "bench-compare: /usr/bin/time is missing" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
runs=${BENCH_RUNS:-3}

"$1/bench/tool_bench_db" "$work/bench.db"
common=(--sqlite "$work/bench.db" --sql "SELECT * FROM 商品销售" --title 商品销售表 --font-body 宋体,10
    --date 2024-05-01 --style 2 --paper 16838x11906 --answers yes)

# measure NAME BUILD: writes NAME.instructions, NAME.rss (KiB) and NAME.pages
measure() {
    local name=$1 vp=$2/apps/velmora-print
    valgrind --tool=callgrind --callgrind-out-file="$work/$name.cg" "$vp" "${common[@]}" \
        --pdf "$work/$name.pdf" 2>"$work/$name.cglog" >/dev/null
    awk '/^summary:/ { print $2 }' "$work/$name.cg" >"$work/$name.instructions"
    local peak=0 rss
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%M' -o "$work/$name.time" "$vp" "${common[@]}" --pdf "$work/$name.pdf" >/dev/null 2>&1
        rss=$(tail -1 "$work/$name.time")
        ((rss > peak)) && peak=$rss
    done
    echo "$peak" >"$work/$name.rss"
    pdfinfo "$work/$name.pdf" | awk '/^Pages:/ { print $2 }' >"$work/$name.pages"
}

builds=("$@")
i=0
for build in "$@"; do measure "b$i" "$build"; i=$((i + 1)); done

# One row per build, then the ratios of the last build to the first.
printf '| Build | Instructions (callgrind) | Peak memory (max RSS) | Pages |\n| --- | --- | --- | --- |\n'
for ((k = 0; k < i; k++)); do
    awk -v b="${builds[k]}" -v ins="$(cat "$work/b$k.instructions")" -v rss="$(cat "$work/b$k.rss")" \
        -v pages="$(cat "$work/b$k.pages")" 'BEGIN { printf "| %s | %.2f G | %.1f MiB | %d |\n", b, ins / 1e9, rss / 1024, pages }'
done
if ((i > 1)); then
    last=$((i - 1))
    awk -v bi="$(cat "$work/b0.instructions")" -v ai="$(cat "$work/b$last.instructions")" \
        -v br="$(cat "$work/b0.rss")" -v ar="$(cat "$work/b$last.rss")" \
        'BEGIN { printf "| last / first | %.3f× | %.3f× | |\n", ai / bi, ar / br }'
fi
