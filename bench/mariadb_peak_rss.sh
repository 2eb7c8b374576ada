#!/usr/bin/env bash
# Peak memory of velmora-print reading a 3,000,000-row MariaDB query that it refuses at row
# 32,762 (the first past what a table holds): the rows stream from the server and the query is
# ended there at the limit, so the memory is that of 32,762 rows, not of the whole result.
#
#   bench/mariadb_peak_rss.sh VELMORA_PRINT [RUNS]
#
# Starts a private MariaDB server (own data folder, free port, own socket; as root it runs as the
# mysql user), fills a table of 3 M rows, runs the query RUNS times (default 3) under
# /usr/bin/time and prints "PEAK_KIB ROWS RUNS EXIT_STATUS MESSAGE" for the largest max RSS. Exits 3
# when no MariaDB server can be started here.
set -euo pipefail
vp=$1
runs=${2:-3}
mariadbd=$(command -v mariadbd || echo /usr/sbin/mariadbd)
[[ -x $mariadbd ]] && command -v mariadb-install-db >/dev/null && command -v mariadb >/dev/null || exit 3

dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-bench-my.XXXXXX")
asUser=()
if [[ $(id -u) -eq 0 ]]; then
    chown mysql: "$dir"
    asUser=(--user=mysql)
fi
pid=
cleanUp() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanUp EXIT

mariadb-install-db --no-defaults "${asUser[@]}" --datadir="$dir/data" --auth-root-authentication-method=normal \
    --skip-test-db >"$dir/install.log" 2>&1 || exit 3
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$mariadbd" --no-defaults "${asUser[@]}" --datadir="$dir/data" --socket="$dir/s" --port="$port" \
    --bind-address=127.0.0.1 --log-error="$dir/server.log" --pid-file="$dir/pid" --tmpdir="$dir" \
    --character-set-server=utf8mb4 --innodb-flush-log-at-trx-commit=0 --innodb-buffer-pool-size=256M >"$dir/server.out" 2>&1 &
pid=$!
admin=(mariadb --no-defaults --socket="$dir/s" --user=root --default-character-set=utf8mb4)
for _ in $(seq 300); do
    "${admin[@]}" -e 'SELECT 1' >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || exit 3
    sleep 0.1
done
"${admin[@]}" -e 'SELECT 1' >/dev/null 2>&1 || exit 3

"${admin[@]}" <<'SQL'
CREATE DATABASE bench CHARACTER SET utf8mb4;
USE bench;
CREATE TABLE bench.goods(编号 INT PRIMARY KEY, 名称 VARCHAR(20), 规格 CHAR(8), 数量 INT, 单价 DOUBLE,
  金额 DECIMAL(12,2), 入库 DATETIME, 备注 TEXT);
INSERT INTO bench.goods SELECT seq, CONCAT('商品', seq), CONCAT('型', seq MOD 1000), seq MOD 997, seq / 7,
  seq * 1.25, '2024-05-01 08:30:00' + INTERVAL seq SECOND, REPEAT('备注文字', 1 + seq MOD 12)
  FROM seq_1_to_3000000;
CREATE USER 'clerk'@'127.0.0.1' IDENTIFIED BY 'bench'; GRANT SELECT ON bench.* TO 'clerk'@'127.0.0.1';
SQL

rows=$("${admin[@]}" --skip-column-names -e 'SELECT COUNT(*) FROM bench.goods')
peak=0 status=0 message=
for _ in $(seq "$runs"); do
    set +e
    MYSQL_PWD=bench /usr/bin/time -f '%M' -o "$dir/time" "$vp" --db "mysql://clerk@127.0.0.1:$port/bench" \
        --sql 'SELECT * FROM goods ORDER BY 编号' --lines >/dev/null 2>"$dir/err"
    status=$?
    set -e
    kib=$(tail -1 "$dir/time")
    ((kib > peak)) && peak=$kib
    message=$(grep -o '结果集[^。]*。' "$dir/err" | head -1 || true)
done
echo "$peak $rows $runs $status $message"
