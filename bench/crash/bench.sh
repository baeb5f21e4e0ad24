#!/usr/bin/env bash
# bench.sh DRIVER [ROUNDS [MAX-SECONDS]]: the sample work plus 5 000 units, calculated once;
# then ROUNDS times the driver (the program's own writes in a loop, starting at another step
# each round) killed with SIGKILL 0.3 s to MAX-SECONDS in, and gfix -v -full on the database.
# A round whose gfix reports errors counts as damaged (the database is then made again); one
# with warnings only (pointer page bits, orphan pages) is counted apart. Embedded Firebird
# 3.0.11 leaves damage after some kills: this measures how often, for each change that might
# mend it.
set -u
DRIVER="$1"
ROUNDS="${2:-30}"
MAX="${3:-6}"
QDX_ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
dir="$(mktemp -d "${TMPDIR:-/tmp}/qdx-bench-crash.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
# killed engines can leave the lock folder's shared memory held: a folder of our own
export FIREBIRD_LOCK="$dir/travas" QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$FIREBIRD_LOCK"

base="$dir/base.fdb" db="$dir/banco.fdb"
"$QDX_ROOT/scripts/create-database" "$base" --sample >/dev/null || exit 1
isql-fb -q -bail -user SYSDBA -i "$QDX_ROOT/bench/sql/obra-bench.sql" "$base" </dev/null >/dev/null || exit 1
obra="$(echo 'set heading off; select max(ID) from OBRAS;' | isql-fb -q -user SYSDBA "$base" | tr -d ' \n')"
echo "execute procedure QUADRO2_31($obra); update OBRAS set TIPO_CALCULO = '6' where ID = $obra; commit;" |
  isql-fb -q -bail -user SYSDBA "$base" >/dev/null || exit 1
cp "$base" "$db"

danificadas=0 avisos=0 paradas=0
for ((r = 1; r <= ROUNDS; r++)); do
  "$DRIVER" "$db" "$obra" $((r % 12)) "$r" >"$dir/diario" 2>/dev/null &
  c=$!
  sleep "$(awk -v s="$RANDOM" -v m="$MAX" 'BEGIN { srand(s); printf "%.2f", 0.3 + rand() * m }')"
  vivo=1
  kill -0 "$c" 2>/dev/null || { vivo=0; paradas=$((paradas + 1)); }
  kill -9 "$c" 2>/dev/null
  wait "$c" 2>/dev/null
  ultimo="$(grep -o 'FEITO.*\|ERRO.*' "$dir/diario" | tail -1)"
  gfix="$(gfix -v -full -user SYSDBA "$db" 2>&1 | tr '\n\t' '  ' | sed 's/Summary of validation errors//; s/Number of //g; s/  */ /g')"
  if [[ "$gfix" =~ errors ]]; then
    danificadas=$((danificadas + 1))
    cp "$base" "$db"
  elif [[ -n "${gfix// /}" ]]; then
    avisos=$((avisos + 1))
  fi
  echo "round $r: $([[ $vivo == 1 ]] || echo 'stopped before the kill, ')last ${ultimo:-(none)}; gfix:${gfix:- clean}"
done
echo "bench-crash: $danificadas of $ROUNDS rounds damaged, $avisos with warnings only, $paradas stopped before the kill"
