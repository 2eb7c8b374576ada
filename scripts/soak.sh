#!/usr/bin/env bash
# Soak test of velmora-print on the sample database, under AddressSanitizer with leak checking:
# SOAK_RUNS plain runs (default 200) and SOAK_SIGNALS runs (default 50) stopped by SIGHUP, SIGINT
# or SIGTERM at a random moment. After every run the database must be unchanged, the previous PDF
# either unchanged or replaced by a complete one, and no temporary or partial file left.
# Usage: scripts/soak.sh [build-dir]   (default build/asan; CI runs SOAK_RUNS=5 SOAK_SIGNALS=5)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/asan}
bin=$build/apps/velmora-print
[[ -x $bin ]] || { echo "soak: $bin is not built (cmake --preset asan && cmake --build --preset asan)" >&2; exit 2; }
runs=${SOAK_RUNS:-200}
signals=${SOAK_SIGNALS:-50}
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
# Qt keeps process-lifetime allocations; the suppressions name only those.
supp=$(mktemp)
printf 'leak:libfontconfig\nleak:libQt6\nleak:libglib\nleak:libdbus\n' > "$supp"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=99"
export LSAN_OPTIONS="suppressions=$supp"
work=$(mktemp -d)
trap 'rm -rf "$work" "$supp"' EXIT

db=$work/sample.db
if [[ -f $build/examples/sample.db ]]; then cp "$build/examples/sample.db" "$db"; else
  sqlite3 "$db" "CREATE TABLE 商品销售(编号 CHAR(6), 名称 VARCHAR(20), 数量 INTEGER);
    WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i<3000)
    INSERT INTO 商品销售 SELECT printf('A%05d', i), '商品' || i, i % 97 FROM c;"
fi
query="SELECT * FROM 商品销售"
sum=$(sha256sum "$db" | cut -d' ' -f1)
out=$work/out.pdf
echo "%PDF previous" > "$out"

check() {  # after every run: database, output, leftovers
  [[ $(sha256sum "$db" | cut -d' ' -f1) == "$sum" ]] || { echo "soak: run $1 changed the database" >&2; exit 1; }
  local left
  left=$(find "$work" -name '.*' -type f | head -1)
  [[ -z $left ]] || { echo "soak: run $1 left $left" >&2; exit 1; }
  if [[ $(head -c 13 "$out") != "%PDF previous" ]]; then
    pdfinfo "$out" >/dev/null 2>&1 || tail -c 6 "$out" | grep -q '%%EOF' || { echo "soak: run $1 left a partial PDF" >&2; exit 1; }
  fi
}

for ((i = 1; i <= runs; ++i)); do
  status=0
  "$bin" --sqlite "$db" --sql "$query" --title 商品销售表 --seq --style 2 --pdf "$out" --lines >/dev/null 2>"$work/err" || status=$?
  [[ $status == 0 ]] || { echo "soak: run $i ended with $status" >&2; cat "$work/err" >&2; exit 1; }
  check "$i"
done
echo "soak: $runs runs, database unchanged, no leftovers"

for ((i = 1; i <= signals; ++i)); do
  echo "%PDF previous" > "$out"
  "$bin" --sqlite "$db" --sql "$query" --style 2 --pause --pdf "$out" >/dev/null 2>"$work/err" &
  pid=$!
  sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
  sigs=(1 2 15)  # SIGHUP, SIGINT, SIGTERM
  sig=${sigs[RANDOM % 3]}
  kill -s "$sig" "$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?
  case $status in
    0|129|130|143) ;;
    *) echo "soak: signalled run $i ended with $status" >&2; cat "$work/err" >&2; exit 1 ;;
  esac
  if [[ $status != 0 && $(head -c 13 "$out") != "%PDF previous" ]]; then
    echo "soak: signalled run $i replaced the PDF although stopped" >&2; exit 1
  fi
  check "s$i"
done
echo "soak: $signals signalled runs, database unchanged, no partial files"
