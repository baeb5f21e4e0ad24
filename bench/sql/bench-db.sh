#!/usr/bin/env bash
# Times the database procedures as a user presses them, on the work of
# bench/sql/obra-bench.sql: 5 000 units over 200 floors and 20 000 units over
# 800 floors (one QUADRO2 row per unit, so every procedure handles that many
# rows).  The sequence: each calculation pressed twice, each REFAZ followed by
# its CALC pressed twice (IV-A, IV-B, IV-B-1 and the area summary in the
# work's mode "6" and then "2"), COPIA_OBRA and the delete of the copy.  Every step
# prints its wall time and the pages it wrote (isql's statistics of the
# statement and its commit), min/median/max over RUNS fresh databases.
# Goals at 20 000 units: every step under one second; a calculation pressed
# again on unchanged data writes no row (no page beyond the ones the first
# press left to clean up); mode "2" within 1.5x of mode "6".
# The page writes of a mode "2" step include the pages of its scratch table,
# which the commit writes to Firebird's temporary file (about 530 at 20 000
# units), none of them to the database.
#
#   bench/sql/bench-db.sh [UNITS...]      (default: 5000 20000; RUNS=3)
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/qdx-firebird-$(id -u)}"
mkdir -p -m 700 "$FIREBIRD_LOCK"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/qdx-bench.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
RUNS="${RUNS:-3}"
[[ $# -gt 0 ]] || set -- 5000 20000
results="$tmp/results"
: >"$results"

isql() { isql-fb -q -bail -user SYSDBA "$db" "$@"; }

# step LABEL STATEMENTS: runs them and their commit in one isql; records the
# wall time and the page writes
step() {
  local label="$1" sql="$2" out
  out="$(isql <<SQL 2>&1
set stats on;
$sql
commit;
SQL
)" || { echo "FAIL $label: $out"; status=1; return 1; }
  awk -v u="$units" -v l="$label" '
    /Elapsed time/ { gsub(/[^0-9.]/, "", $0); t += $0 }
    /^Writes/      { gsub(/[^0-9]/, "", $0); w += $0 }
    END { printf "%s|%s|%d|%d\n", u, l, t * 1000, w }' <<<"$out" >>"$results"
}

# the user's sequence on work 1, its copy being work 2
sequence() {
  local proc del="" t
  for proc in "QUADRO2_31:mode 6" "QUADRO2_31_NORMAL:mode N" "QUADRO2_31_2COL:mode 2"; do
    step "${proc%%:*} (${proc#*:})" "execute procedure ${proc%%:*}(1);"
    step "${proc%%:*} (${proc#*:}) again" "execute procedure ${proc%%:*}(1);"
  done
  isql <<<"update OBRAS set TIPO_CALCULO = '6' where ID = 1; commit;" >/dev/null
  step "QUADRO4_CALC (mode 6)"       "execute procedure QUADRO4_CALC(1);"
  step "QUADRO4_CALC (mode 6) again" "execute procedure QUADRO4_CALC(1);"
  for proc in QUADRO4B QUADRO4B1 RESUMOAREA; do
    step "${proc}_REFAZ (mode 6)"      "execute procedure ${proc}_REFAZ(1);"
    step "${proc}_CALC (mode 6)"       "execute procedure ${proc}_CALC(1);"
    step "${proc}_CALC (mode 6) again" "execute procedure ${proc}_CALC(1);"
  done
  isql <<<"update OBRAS set TIPO_CALCULO = '2' where ID = 1; commit;" >/dev/null
  step "QUADRO4_CALC (mode 2)"       "execute procedure QUADRO4_CALC(1);"
  step "QUADRO4_CALC (mode 2) again" "execute procedure QUADRO4_CALC(1);"
  for proc in QUADRO4B QUADRO4B1 RESUMOAREA; do
    step "${proc}_REFAZ (mode 2)"      "execute procedure ${proc}_REFAZ(1);"
    step "${proc}_CALC (mode 2)"       "execute procedure ${proc}_CALC(1);"
    step "${proc}_CALC (mode 2) again" "execute procedure ${proc}_CALC(1);"
  done
  step "COPIA_OBRA" "select * from COPIA_OBRA(1, 'Cópia da torre', 'BENCH2');"
  for t in RESUMOAREA QUADRO8 QUADRO7 QUADRO6 QUADRO5 QUADRO4B1 QUADRO4B QUADRO4ASUBROGADAS QUADRO4A QUADRO3 QUADRO2 QUADRO1; do
    del+="delete from $t where ID_OBRA=2;"$'\n'
  done
  step "delete of the copy (13 statements)" "${del}delete from OBRAS where ID=2;"
}

status=0
for units in "$@"; do
  floors=$(( (units + 24) / 25 ))
  for ((run = 1; run <= RUNS; run++)); do
    db="$tmp/bench-$units-$run.fdb"
    "$ROOT/scripts/create-database" "$db" >/dev/null || exit 1
    { echo "select rdb\$set_context('USER_SESSION', 'QDX_PAVIMENTOS', $floors) from RDB\$DATABASE;"
      cat "$ROOT/bench/sql/obra-bench.sql"; } | isql >/dev/null || exit 1
    sequence
    rm -f "$db"
  done
done

# min/median/max of a list of numbers
mmm() { sort -n | awk '{ v[NR] = $1 } END { printf "%d/%d/%d", v[1], v[int((NR + 1) / 2)], v[NR] }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for units in "$@"; do
  echo "== $units units ($(( (units + 24) / 25 )) floors), $RUNS runs: min/median/max"
  printf '%-40s %20s %20s\n' "step" "ms" "page writes"
  cut -d'|' -f1,2 "$results" | awk -F'|' -v u="$units" '$1 == u && !seen[$2]++ { print $2 }' |
  while IFS= read -r label; do
    ms="$(awk -F'|' -v u="$units" -v l="$label" '$1 == u && $2 == l { print $3 }' "$results")"
    wr="$(awk -F'|' -v u="$units" -v l="$label" '$1 == u && $2 == l { print $4 }' "$results")"
    printf '%-40s %20s %20s' "$label" "$(mmm <<<"$ms")" "$(mmm <<<"$wr")"
    if [[ $units -ge 20000 && $(median <<<"$ms") -ge 1000 ]]; then printf '  ^ above 1 s'; fi
    echo
  done
  for pair in "QUADRO2_31_2COL (mode 2)|QUADRO2_31 (mode 6)" "QUADRO4_CALC (mode 2)|QUADRO4_CALC (mode 6)" \
              "QUADRO4B_REFAZ (mode 2)|QUADRO4B_REFAZ (mode 6)" "QUADRO4B_CALC (mode 2)|QUADRO4B_CALC (mode 6)" \
              "QUADRO4B1_REFAZ (mode 2)|QUADRO4B1_REFAZ (mode 6)" "QUADRO4B1_CALC (mode 2)|QUADRO4B1_CALC (mode 6)" \
              "RESUMOAREA_REFAZ (mode 2)|RESUMOAREA_REFAZ (mode 6)" "RESUMOAREA_CALC (mode 2)|RESUMOAREA_CALC (mode 6)"; do
    for again in "" " again"; do
      a="$(awk -F'|' -v u="$units" -v l="${pair%%|*}$again" '$1 == u && $2 == l { print $3 }' "$results" | median)"
      b="$(awk -F'|' -v u="$units" -v l="${pair#*|}$again" '$1 == u && $2 == l { print $3 }' "$results" | median)"
      [[ -n "$a" && -n "$b" ]] || continue # a REFAZ is pressed once
      awk -v a="$a" -v b="$b" -v l="${pair%%|*}$again" 'BEGIN {
        r = (b > 0) ? a / b : 0
        printf "%-40s %6.2fx mode 6 (medians)%s\n", l, r, (r > 1.5) ? "  ^ above 1.5x" : "" }'
    done
  done
done
exit $status
