#!/usr/bin/env bash
# Builds the default preset with the benchmarks, runs every benchmark program and the
# whole-process comparisons, and writes bench/README.md: one table of every figure, its goal and
# whether it was met, with the date, the machine and its load.
#
#   scripts/bench.sh            # about 5 minutes on an idle machine
#   BENCH_JOBS=4 scripts/bench.sh
#
# Whole processes are timed with /usr/bin/time (package "time"), the fastest of a few runs as the
# figure. The QTextDocument reference is run on the whole table unless a quarter of it already
# shows it would take more than BENCH_QTEXTDOC_LIMIT seconds (default 180); it is then
# extrapolated from the quarter, and the README says so.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${BENCH_JOBS:-8}
qtLimit=${BENCH_QTEXTDOC_LIMIT:-180}
runs=${BENCH_RUNS:-3}
pairs=${BENCH_PAIRS:-5}

[[ -x /usr/bin/time ]] || { echo "bench.sh: /usr/bin/time is missing (scripts/install-deps.sh --test)" >&2; exit 1; }
command -v pdfinfo >/dev/null || { echo "bench.sh: pdfinfo is missing (poppler-utils)" >&2; exit 1; }

cmake --preset default -DVELMORA_BUILD_BENCH=ON >/dev/null
cmake --build --preset default -j "$jobs"
bin=build/default
vp=$bin/apps/velmora-print

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-bench.XXXXXX")
pgBin=/usr/lib/postgresql/15/bin
pgData=
stopPostgres() { [[ -n $pgData ]] && asPostgres "$pgBin/pg_ctl" -D "$pgData" -m immediate -w stop >/dev/null 2>&1 || true; }
# initdb and pg_ctl refuse root: as root they run as the postgres user.
asPostgres() { if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi; }
trap 'stopPostgres; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

started=$(date '+%Y-%m-%d %H:%M:%S %Z')
loadStart=$(cut -d' ' -f1-3 /proc/loadavg)
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
cores=$(nproc)

figures=$work/figures.txt
: >"$figures"
# figure KEY VALUE UNIT OP GOAL  (VALUE "missing" when it could not be measured)
figure() {
    local key=$1 value=$2 unit=$3 op=$4 goal=$5 verdict
    if [[ $value == missing ]]; then
        verdict=missed
    elif [[ $op == "-" ]]; then
        verdict=reported
    else
        verdict=$(awk -v v="$value" -v g="$goal" -v o="$op" \
            'BEGIN { m = (o == "<=") ? v <= g : (o == "<") ? v < g : v >= g; print m ? "met" : "missed" }')
    fi
    echo "figure: $key $value $unit $op $goal $verdict" >>"$figures"
}

# ---- the Google Benchmark programs
# Repetitions: each ratio takes the fastest repetition of each side, the least disturbed by load.
runBench() {
    local name=$1
    shift
    echo "== $name" >&2
    if "$bin/bench/$name" --benchmark_color=false "$@" >"$work/$name.log" 2>"$work/$name.err"; then
        grep '^figure: ' "$work/$name.log" >>"$figures" || true
    else
        echo "bench.sh: $name failed (status $?); see its output below" >&2
        tail -20 "$work/$name.err" >&2
        echo "figure: $name missing - - - failed" >>"$figures"
    fi
    grep -v '^figure: ' "$work/$name.log" | sed -n '/^---/,$p' >&2 || true
}
runBench bench_resultset --benchmark_repetitions=5
runBench bench_build --benchmark_repetitions=5
runBench bench_totals --benchmark_repetitions=5
runBench bench_formshow --benchmark_repetitions=5
runBench bench_preview --benchmark_repetitions=5
runBench bench_printer
runBench bench_text_mode

# ---- whole processes
# timed LABEL COMMAND...: runs the command once, stdout to $work/LABEL.out; appends
# "wall cpu maxrss_kib" to $work/LABEL.times.
timed() {
    local label=$1
    shift
    /usr/bin/time -f '%e %U %S %M' -o "$work/$label.time" "$@" >"$work/$label.out" 2>"$work/$label.err" || {
        echo "bench.sh: $label failed:" >&2
        tail -5 "$work/$label.err" >&2
        return 1
    }
    awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/$label.time" >>"$work/$label.times"
}
best() { sort -n "$1" | head -1 | cut -d' ' -f1; }            # fastest wall time
# pairedRatio A B: the median of the ratios of the runs of A and B taken in pairs, in order.
pairedRatio() {
    paste -d' ' <(cut -d' ' -f1 "$1") <(cut -d' ' -f1 "$2") |
        awk '$2 > 0 { print $1 / $2 }' | sort -n | awk '{ r[NR] = $1 } END { if (NR) printf "%.3f", r[int((NR + 1) / 2)]; else print "missing" }'
}
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$(($(nproc) - 1))"); fi
bestCpu() { sort -n -k2 "$1" | head -1 | cut -d' ' -f2; }     # least CPU time
peak() { sort -n -k3 "$1" | tail -1 | cut -d' ' -f3; }        # largest max RSS, KiB
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "missing" }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

db=$work/bench.db
"$bin/bench/tool_bench_db" "$db"
rows=32761
query="SELECT * FROM 商品销售"
paper=16838x11906  # A4 landscape: sheets, not the continuous paper
common=(--sqlite "$db" --title 商品销售表 --font-body 宋体,10 --date 2024-05-01 --style 2 --paper $paper)

echo "== velmora-print --layout / --lines" >&2
"$vp" "${common[@]}" --sql "$query" --layout >"$work/layout.txt"
rowsPerPage=$(awk -F= '$1 == "lonRows1" { print $2 }' "$work/layout.txt")
layoutPages=$(awk -F= '$1 == "intPages" { print $2 }' "$work/layout.txt")

# The whole headless build (--lines) timed beside sqlite3 -box on the same query.
for _ in $(seq 5); do
    timed box sqlite3 -box "$db" "$query"
    timed lines "$vp" "${common[@]}" --sql "$query" --lines
done
boxTime=$(best "$work/box.times")
linesTime=$(best "$work/lines.times")
figure lines_vs_box "$(ratio "$linesTime" "$boxTime")" x - -

# Printing to PDF timed against the floor (a bare QPdfWriter loop) and the QTextDocument path:
# the print and the floor run in pairs, right after each other on one core, and the ratio is the
# median of the pairs'.
echo "== print to PDF: velmora-print, floor" >&2
cp "$work/lines.out" "$work/lines-full.txt"
for _ in $(seq "$pairs"); do
    timed print "${pin[@]}" "$vp" "${common[@]}" --sql "$query" --pdf "$work/print.pdf" --answers yes
    timed floor "${pin[@]}" "$bin/bench/tool_print_floor" --lines "$work/lines-full.txt" --rows-per-page "$rowsPerPage" \
        --paper $paper --font 宋体,10 --pdf "$work/floor.pdf"
done
printTime=$(best "$work/print.times")
floorTime=$(best "$work/floor.times")
printPages=$(pages "$work/print.pdf")
floorPages=$(pages "$work/floor.pdf")
printPeak=$(peak "$work/print.times")
figure print_vs_floor "$(pairedRatio "$work/print.times" "$work/floor.times")" x "<=" 1.0
figure print_pdf_size "$(ratio "$(stat -c %s "$work/print.pdf")" "$(stat -c %s "$work/floor.pdf")")" x "<=" 1.1
figure print_peak_rss "$(mib "$printPeak")" MiB "<=" 150

# The second table, goods: ten columns of real width, on the control's default paper and fonts.
echo "== print to PDF: the goods table" >&2
goodsDb=$work/goods.db
"$bin/bench/tool_bench_db" --goods "$goodsDb"
goods=(--sqlite "$goodsDb" --sql "SELECT * FROM goods" --title 商品库存表 --date 2024-05-01 --style 2)
"$vp" "${goods[@]}" --lines >"$work/goods-lines.txt"
"$vp" "${goods[@]}" --layout >"$work/goods-layout.txt"
goodsRows=$(awk -F= '$1 == "lonRows1" { print $2 }' "$work/goods-layout.txt")
"$vp" "${goods[@]}" --pdf "$work/goods-probe.pdf" --answers yes >/dev/null 2>&1
goodsPaper=$(pdfinfo "$work/goods-probe.pdf" | awk '/^Page size:/ { printf "%dx%d", $3 * 20 + 0.5, $5 * 20 + 0.5 }')
for _ in $(seq "$pairs"); do
    timed goodsPrint "${pin[@]}" "$vp" "${goods[@]}" --pdf "$work/goods.pdf" --answers yes
    timed goodsFloor "${pin[@]}" "$bin/bench/tool_print_floor" --lines "$work/goods-lines.txt" --rows-per-page "$goodsRows" \
        --paper "$goodsPaper" --font 宋体,10 --pdf "$work/goods-floor.pdf"
done
goodsPages=$(pages "$work/goods.pdf")
goodsPdf=$(stat -c %s "$work/goods.pdf")
goodsFloorPdf=$(stat -c %s "$work/goods-floor.pdf")
figure goods_print_vs_floor "$(pairedRatio "$work/goodsPrint.times" "$work/goodsFloor.times")" x "<=" 1.0
figure goods_pdf_size "$(ratio "$goodsPdf" "$goodsFloorPdf")" x "<=" 1.1
figure goods_peak_rss "$(mib "$(peak "$work/goodsPrint.times")")" MiB "<=" 45

# Memory against the page count: a quarter, a half and the whole table.
quarter=$((rows / 4)) half=$((rows / 2))
for n in $quarter $half; do
    timed "print$n" "$vp" "${common[@]}" --sql "$query LIMIT $n" --pdf "$work/print$n.pdf" --answers yes
    "$vp" "${common[@]}" --sql "$query LIMIT $n" --lines >"$work/lines$n.txt"
    timed "floor$n" "$bin/bench/tool_print_floor" --lines "$work/lines$n.txt" --rows-per-page "$rowsPerPage" \
        --paper $paper --font 宋体,10 --pdf "$work/floor$n.pdf"
done
textGrowth=$(( $(stat -c %s "$work/lines-full.txt") - $(stat -c %s "$work/lines$quarter.txt") ))
rssGrowth=$(( printPeak - $(peak "$work/print$quarter.times") ))
floorGrowth=$(( $(peak "$work/floor.times") - $(peak "$work/floor$quarter.times") ))
# The model holds every table line by design; anything more per page would be finished pages kept.
figure print_rss_growth "$(mib "$rssGrowth")" MiB "<=" "$(mib $((2 * textGrowth / 1024)))"

echo "== QTextDocument::print" >&2
qtdoc=("$bin/bench/tool_qtextdocument_print" --sqlite "$db" --paper $paper --font 宋体,10)
timed "qtdoc$quarter" "${qtdoc[@]}" --sql "$query LIMIT $quarter" --pdf "$work/qtdoc$quarter.pdf"
qtQuarter=$(best "$work/qtdoc$quarter.times")
if awk -v t="$qtQuarter" -v l="$qtLimit" 'BEGIN { exit !(t * 4 > l) }'; then
    qtTime=$(awk -v t="$qtQuarter" 'BEGIN { printf "%.2f", t * 4 }')
    qtPeak=extrapolated
    qtPages="$(pages "$work/qtdoc$quarter.pdf") for a quarter"
    qtHow="extrapolated ×4 from a quarter of the table ($quarter rows, ${qtQuarter} s), which understates it: the time grows faster than the rows"
else
    timed qtdoc "${qtdoc[@]}" --sql "$query" --pdf "$work/qtdoc.pdf"
    qtTime=$(best "$work/qtdoc.times")
    qtPeak="$(mib "$(peak "$work/qtdoc.times")") MiB"
    qtPages=$(pages "$work/qtdoc.pdf")
    qtHow="the whole table, one run"
fi
figure qtdoc_vs_print "$(ratio "$qtTime" "$printTime")" x ">=" 40
if [[ $qtPeak == extrapolated ]]; then
    qtCpu=$(awk -v t="$(bestCpu "$work/qtdoc$quarter.times")" 'BEGIN { printf "%.2f", t * 4 }')
else
    qtCpu=$(bestCpu "$work/qtdoc.times")
fi

# ---- reading from a server: PostgreSQL through libpq, a result far past the read limit
# A private server (own data folder and socket, trusted locally, on a free port), as the tests
# start theirs. The run is refused at row 32,762; the rest is cancelled on the server, unread.
pgRows=3000000
if [[ -x $pgBin/initdb ]]; then
    echo "== velmora-print --db postgresql:// (3 M rows, refused at the read limit)" >&2
    mkdir -p "$work/pg"
    [[ $(id -u) -eq 0 ]] && chown postgres "$work" "$work/pg"
    pgPort=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    if asPostgres "$pgBin/initdb" -D "$work/pg/data" -U velmora --auth=trust -E UTF8 --locale=C.UTF-8 >"$work/pg/initdb.log" 2>&1 &&
        asPostgres "$pgBin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w \
            -o "-p $pgPort -k $work/pg -c listen_addresses=''" start >/dev/null 2>&1; then
        pgData=$work/pg/data
        pgUrl="postgresql:///postgres?host=$work/pg&port=$pgPort&user=velmora"
        pgQuery="SELECT g, repeat('商品', 20) AS 名称, g * 0.01 AS 金额 FROM generate_series(1, $pgRows) AS g"
        for _ in $(seq "$runs"); do
            /usr/bin/time -f '%e %U %S %M' -o "$work/pgLimit.time" "$vp" --db "$pgUrl" --sql "$pgQuery" --lines \
                >/dev/null 2>"$work/pgLimit.err" || true
            # The last line: time puts "Command exited with non-zero status 2" before the figures.
            tail -1 "$work/pgLimit.time" | awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' >>"$work/pgLimit.times"
        done
        grep -q "at least 32,762 rows" "$work/pgLimit.err" || { echo "bench.sh: the PostgreSQL run was not refused at the read limit:" >&2; tail -3 "$work/pgLimit.err" >&2; }
        figure pg_read_limit_rss "$(mib "$(peak "$work/pgLimit.times")")" MiB "<=" 64
        stopPostgres
        pgData=
    else
        echo "bench.sh: the private PostgreSQL server did not start; see below" >&2
        tail -5 "$work/pg/initdb.log" "$work/pg/server.log" >&2 2>/dev/null || true
    fi
fi

echo "== MariaDB: a 3 M-row query refused at the row limit" >&2
myStatus=0
myLine=$(bench/mariadb_peak_rss.sh "$vp" "$runs") || myStatus=$?
if ((myStatus == 0)); then
    read -r myPeak myRows myRuns myExit myMessage <<<"$myLine"
    figure mariadb_peak_rss "$(mib "$myPeak")" MiB "<=" 64
    myNote="\`bench/mariadb_peak_rss.sh\`: velmora-print --db mysql:// --lines on a private MariaDB server, \`SELECT * FROM goods\` over $myRows rows of 8 columns (int, varchar(20), char(8), int, double, decimal(12,2), datetime, text of up to 48 characters); refused at row 32,762 (exit $myExit, \"$myMessage\"). The rows stream from the server and the query is killed there at the limit. Max RSS, the largest of $myRuns runs."
else
    myNote="\`bench/mariadb_peak_rss.sh\`: no MariaDB server could be started here (status $myStatus): not measured."
fi

loadEnd=$(cut -d' ' -f1-3 /proc/loadavg)

# ---- bench/README.md
row() {  # KEY TITLE NOTE
    local line
    line=$(awk -v k="$1" '$2 == k' "$figures" | tail -1)
    if [[ -z $line ]]; then
        echo "| $2 | not run | | missed | $3 |"
        return
    fi
    read -r _ _ value unit op goal verdict <<<"$line"
    local shown goalText
    case $unit in
        x) shown="${value}×" ;;
        %) shown="${value}%" ;;
        -) shown="$value" ;;
        *) shown="$value $unit" ;;
    esac
    [[ $value == missing ]] && shown="failed"
    if [[ $op == "-" ]]; then goalText="none"; else
        case $unit in x) goalText="$op ${goal}×" ;; %) goalText="$op ${goal}%" ;; *) goalText="$op $goal $unit" ;; esac
    fi
    echo "| $2 | $shown | $goalText | $verdict | $3 |"
}
fmt() { awk -v v="$1" 'BEGIN { printf "%.2f", v }'; }

{
    cat <<EOF
# Benchmarks

Written by \`scripts/bench.sh\` (builds the \`default\` preset, runs every program under \`bench/\` and the
whole-process comparisons). Do not edit by hand; run the script again.

- Date: $started
- Machine: $cores cores ($(nproc --all) online), $cpu
- Load average (1, 5, 15 min): $loadStart at the start, $loadEnd at the end. Other work on the machine
  slows the figures; ratios are taken between runs of the same program (or the same script) close
  together, the fastest repetition of each side. Figures close to their goal (the table build, the
  QTextDocument ratio) have landed on either side of it in different runs on a loaded machine.

The benchmark tables, written by \`bench/bench_table.h\` (\`tool_bench_db [--goods] FILE\`), hold
32,761 rows each: \`商品销售\`, 10 columns (text, integers, decimals, reals, dates, a Boolean, text
with nulls, Chinese text), and \`goods\`, 10 columns of real width (编号 integer, 名称 varchar(20),
规格 char(8), 数量 integer, 单价 double, 金额 numeric(12,2), 在库 boolean, 入库日期 date, 备注 text,
产地 varchar(6)) of mixed Chinese and numbers from a fixed pseudo-random sequence. Whole-process
prints are timed against \`tool_print_floor\` in pairs (the print, then the floor, on one core),
the median of $pairs pairs' ratios.

Goals met: $(grep -c ' met$' "$figures") of $(grep -vc ' reported$' "$figures")$(missed=$(awk '$NF == "missed" || $NF == "failed" { printf "%s%s", sep, $2; sep = ", " }' "$figures"); [[ -n $missed ]] && echo "; missed: $missed").

| Benchmark | Figure | Goal | Result | What is measured |
| --- | --- | --- | --- | --- |
EOF
    row resultset_walk "DaoRecordset walk / raw SQLite read" \
        "\`bench_resultset\`: open a DaoRecordset and read every value as text, against sqlite3_step + sqlite3_column_text for every cell."
    row build "Table text build / raw read" \
        "\`bench_build\`: the window's data-loading step (open, MoveLast and count, MoveFirst, build every line) against the raw read. The count steps through every row once before the walk."
    row build_seq "Table text build with 顺序号 / raw read" \
        "\`bench_build\`: the same with the sequence-number column."
    row totals "Totals over 数量, 单价 / raw read" \
        "\`bench_totals\`: \`daoTotals\` over two numeric columns of 32,760 rows (one line index is left for the totals line) against the raw read of the same rows."
    row seq_toggle "顺序号 toggle / table build" \
        "\`bench_totals\`: one switch of the sequence-number column in place, as a share of building the table."
    row formshow "FormShow to the first page drawn / raw read (不分页)" \
        "\`bench_formshow\`: open the recordset, host a Velmora control, FormShow under the offscreen platform, run the event loop until the preview canvas has painted; the window is closed between rounds, untimed."
    row formshow_style2 "FormShow to the first page drawn / raw read (分页多标题)" \
        "\`bench_formshow\`: the same in style 2."
    row preview_last_screen "drawPreview last screen: 32,761 rows / 20 rows" \
        "\`bench_preview\`: drawPreview on the last screen of an unpaged table; the visibility bound keeps the work at one canvas of lines."
    row qtprinter_vs_bare "QtPrinter / bare QPainter loop (in process)" \
        "\`bench_printer\`: 32,761 ready-made records through QtPrinter (a document ended every 5 pages, appended to one PDF) against a bare QPainter loop on one QPdfWriter."
    row print_vs_floor "velmora-print --pdf / floor (whole process), 商品销售" \
        "Style 2, all pages, A4 landscape sheets, \`--answers yes\`: $(fmt "$printTime") s, $printPages pages (layout: $layoutPages pages, $rowsPerPage rows a page), against \`tool_print_floor\` drawing the same ready-made lines (title block, a rule line and a row per record, bottom line, page number) with one QPainter into a paginated PDF: $(fmt "$floorTime") s, $floorPages pages (fastest of $pairs runs each; the figure is the median of the paired ratios)."
    row print_pdf_size "PDF size / floor's, 商品销售" \
        "$(stat -c %s "$work/print.pdf") bytes against the floor's $(stat -c %s "$work/floor.pdf")."
    row goods_print_vs_floor "velmora-print --pdf / floor (whole process), goods" \
        "Style 2, all pages, the control's default paper ($goodsPaper twips) and fonts: $(fmt "$(best "$work/goodsPrint.times")") s, $goodsPages pages, against the floor on the same lines ($goodsRows rows a page): $(fmt "$(best "$work/goodsFloor.times")") s (fastest of $pairs runs each; the figure is the median of the paired ratios)."
    row goods_pdf_size "PDF size / floor's, goods" \
        "$goodsPdf bytes against the floor's $goodsFloorPdf."
    row goods_peak_rss "Peak memory of velmora-print --pdf, goods" \
        "Max RSS of the whole goods print, the largest of $pairs runs (the floor: $(mib "$(peak "$work/goodsFloor.times")") MiB)."
    row qtdoc_vs_print "QTextDocument::print / velmora-print --pdf" \
        "\`tool_qtextdocument_print\`: the same rows as one HTML table in a QTextDocument printed with QTextDocument::print: $(fmt "$qtTime") s, $qtPages pages, peak $qtPeak ($qtHow). The floor alone is $(ratio "$qtTime" "$floorTime")× faster than this path, so the goal leaves the job $(awk -v q="$qtTime" -v f="$floorTime" 'BEGIN { printf "%.2f", q / 40 / f }')× the floor's time."
    row print_peak_rss "Peak memory of velmora-print --pdf" \
        "Max RSS of the whole-table print (\`/usr/bin/time\`), the largest of $runs runs."
    row print_rss_growth "Memory growth from ¼ to the whole table" \
        "Max RSS for $quarter / $half / $rows rows: $(mib "$(peak "$work/print$quarter.times")") / $(mib "$(peak "$work/print$half.times")") / $(mib "$printPeak") MiB ($(pages "$work/print$quarter.pdf") / $(pages "$work/print$half.pdf") / $printPages pages). The goal: no more than twice the growth of the table text itself ($(mib $((textGrowth / 1024))) MiB of lines, which the model holds by design); keeping finished pages would add tens of KiB a page. The floor grows $(mib "$floorGrowth") MiB over the same pages ($(mib "$(peak "$work/floor$quarter.times")") → $(mib "$(peak "$work/floor.times")") MiB)."
    row raster_vs_text_mode_bytes "24-pin raster bytes / text-mode bytes, a page" \
        "\`bench_text_mode\`: the sample table (360 rows, style 2, fanfold paper) printed in text mode (ESC/P-K, GB18030) against its PDF rasterised by ghostscript's \`lq850\` device, what a printer driver sends for it; text mode: $(awk '$2 == "text_mode_bytes_page" { print $3 }' "$figures") bytes a page, $(awk '$2 == "text_mode_vs_pdf_time" { print $3 }' "$figures")× faster a page than the PDF route."
    row pg_read_limit_rss "Peak memory of velmora-print --db postgresql://, 3 M rows" \
        "A query of $pgRows rows from a private PostgreSQL 15 through libpq, refused at row 32,762 (the rows are read one at a time and the rest is cancelled on the server): max RSS, the largest of $runs runs; fastest run $(best "$work/pgLimit.times" 2>/dev/null || echo missing) s."
    row lines_vs_box "velmora-print --lines / sqlite3 -box (whole process)" \
        "The whole headless build of the table text ($(fmt "$linesTime") s, peak $(mib "$(peak "$work/lines.times")") MiB) beside \`sqlite3 -box\` on the same query ($(fmt "$boxTime") s, peak $(mib "$(peak "$work/box.times")") MiB); fastest of 5 runs each. No goal: reported."
    if ((myStatus == 0)); then
        row mariadb_peak_rss "Peak memory of velmora-print --db mysql://, 3 M rows" "$myNote"
    else
        echo "| Peak memory of velmora-print --db mysql://, 3 M rows | not run | <= 64 MiB | reported | $myNote |"
    fi
    cat <<EOF

Whole-process CPU time (user + system, least of the runs): velmora-print --pdf $(bestCpu "$work/print.times") s,
floor $(bestCpu "$work/floor.times") s, QTextDocument path $qtCpu s (CPU ratio to velmora-print --pdf
$(ratio "$qtCpu" "$(bestCpu "$work/print.times")")×), velmora-print --lines $(bestCpu "$work/lines.times") s, sqlite3 -box $(bestCpu "$work/box.times") s.

Each program's own output (Google Benchmark tables) is printed by \`scripts/bench.sh\` while it runs.
EOF
    # Comparisons of a change against the build before it are measured once, by hand, and kept.
    if [[ -f bench/before-after.md ]]; then
        echo
        cat bench/before-after.md
    fi
} >bench/README.md

echo >&2
cat "$figures" >&2
echo "bench.sh: wrote bench/README.md" >&2
