#!/usr/bin/env bash
# Times the database procedures and COPIA_OBRA on a work of 5 000 units over
# 200 floors (one QUADRO2 row per unit, so every procedure handles 5 000 rows).
# Goal: each under one second.  Usage: bench/sql/bench-db.sh
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/qdx-firebird-$(id -u)}"
mkdir -p -m 700 "$FIREBIRD_LOCK"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/qdx-bench.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
db="$tmp/bench.fdb"
"$ROOT/scripts/create-database" "$db" >/dev/null || exit 1

isql() { isql-fb -q -bail -user SYSDBA "$db" "$@"; }

# the work of 200 floors and 5 000 units, shared with bench-quadros
isql < "$ROOT/bench/sql/obra-bench.sql" || exit 1

echo "Work: $(isql <<<'set heading off; select count(*) from QUADRO1;' | xargs) floors, $(isql <<<'set heading off; select count(*) from QUADRO2;' | xargs) units"

# time STATEMENT: wall time of the statement and its commit inside isql
time_stmt() {
  local label="$1" sql="$2" out ms
  out="$(isql <<SQL 2>&1
set stats on;
$sql
commit;
SQL
)" || { echo "FAIL $label: $out"; return 1; }
  ms="$(awk '/Elapsed time/ { gsub(/[^0-9.]/, "", $0); t += $0 } END { printf "%d", t * 1000 }' <<<"$out")"
  printf '%-44s %6d ms\n' "$label" "$ms"
  if [[ $ms -ge 1000 ]]; then echo "  ^ above the 1 s goal"; fi
}

status=0
time_stmt "QUADRO2_31 (mode 6)"        "execute procedure QUADRO2_31(1);" || status=1
time_stmt "QUADRO2_31_NORMAL (mode N)" "execute procedure QUADRO2_31_NORMAL(1);" || status=1
time_stmt "QUADRO2_31_2COL (mode 2)"   "execute procedure QUADRO2_31_2COL(1);" || status=1
time_stmt "QUADRO4_CALC (mode 6)"      "execute procedure QUADRO4_CALC(1);" || status=1
isql <<<"update OBRAS set TIPO_CALCULO = '2' where ID = 1; commit;" >/dev/null
time_stmt "QUADRO4_CALC (mode 2)"      "execute procedure QUADRO4_CALC(1);" || status=1
time_stmt "QUADRO4B_REFAZ"             "execute procedure QUADRO4B_REFAZ(1);" || status=1
time_stmt "QUADRO4B_CALC"              "execute procedure QUADRO4B_CALC(1);" || status=1
time_stmt "QUADRO4B1_REFAZ"            "execute procedure QUADRO4B1_REFAZ(1);" || status=1
time_stmt "QUADRO4B1_CALC"             "execute procedure QUADRO4B1_CALC(1);" || status=1
time_stmt "RESUMOAREA_REFAZ"           "execute procedure RESUMOAREA_REFAZ(1);" || status=1
time_stmt "RESUMOAREA_CALC"            "execute procedure RESUMOAREA_CALC(1);" || status=1
time_stmt "COPIA_OBRA"                 "select * from COPIA_OBRA(1, 'Cópia da torre', 'BENCH2');" || status=1
del=""
for t in RESUMOAREA QUADRO8 QUADRO7 QUADRO6 QUADRO5 QUADRO4B1 QUADRO4B QUADRO4ASUBROGADAS QUADRO4A QUADRO3 QUADRO2 QUADRO1; do
  del+="delete from $t where ID_OBRA=2;"$'\n'
done
time_stmt "delete of the copy (13 statements)"  "${del}delete from OBRAS where ID=2;" || status=1
exit $status
