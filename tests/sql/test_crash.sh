#!/usr/bin/env bash
# The database after crashes: an embedded engine (isql-fb, the engine in its own
# process) runs the heaviest writes on a work of 5 000 units, the calculation, the
# copy and the delete of a work, and is killed with SIGKILL at a random moment,
# several rounds.  Each time the database must open, every change reported as
# committed must be there and none half-written; gfix -v -full is printed, and a
# lost or damaged record fails the test (pages left unreferenced by a crash are
# only reported).
source "$(dirname "$0")/lib.sh"
private_locks
# The engine as the program runs it embedded: without a garbage collector thread (the
# program asks for GCPolicy = cooperative on every embedded attachment; isql reads it from
# a configuration folder of the test's own).
conf="$TMPDIR_QDX/firebird"
mkdir -p "$conf"
for f in /etc/firebird/3.0/*.conf; do [[ -r "$f" ]] && cp "$f" "$conf/"; done
echo "GCPolicy = cooperative" >>"$conf/firebird.conf"
export FIREBIRD="$conf"
ROUNDS="${QDX_CRASH_ROUNDS:-8}"
db="$(newdb crash)"
isql-fb -q -bail -user SYSDBA -i "$QDX_ROOT/bench/sql/obra-bench.sql" "$db" </dev/null >/dev/null || { echo "FATAL: work not built" >&2; exit 1; }
check_eq "5 000 units" "5000" "$(val "$db" "select count(*) from QUADRO2 where ID_OBRA = 1;")"
check_eq "no garbage collector thread" "0" \
  "$(val "$db" "select count(*) from MON\$ATTACHMENTS where MON\$USER = 'Garbage Collector';")"
# calculated once before the kills, so that a calculation is there to check however
# slow the machine is
check_ok "first calculation" "$db" "execute procedure QUADRO2_31(1); update OBRAS set TIPO_CALCULO = '6' where ID = 1;"

journal="$TMPDIR_QDX/journal"
: >"$journal"

# delete_work CODE: the program's delete of a work, table by table, one transaction
delete_work() {
  local t
  for t in RESUMOAREA QUADRO8 QUADRO7 QUADRO6 QUADRO5 QUADRO4B1 QUADRO4B QUADRO4ASUBROGADAS QUADRO4A QUADRO3 QUADRO2 QUADRO1; do
    printf "delete from %s where ID_OBRA = (select ID from OBRAS where CODIGO = '%s');\n" "$t" "$1"
  done
  printf "delete from OBRAS where CODIGO = '%s';\ncommit;\n" "$1"
  printf "select 'FEITO DEL %s' from RDB\$DATABASE;\n" "$1"
}

# the writes of round R; a line "FEITO <what> <code>" follows each commit.  The
# rounds begin in turn with a calculation, a copy and the delete of an older copy,
# so that the kills fall in each of them.
writes() {
  local r="$1" k old
  printf 'set heading off;\n'
  if ((r % 3 == 0)); then
    old="$(grep -o 'FEITO COPIA R[0-9]*K[0-9]*[13579]\b' "$journal" | tail -1 | awk '{print $3}')"
    [[ -n "$old" ]] && delete_work "$old"
  fi
  for ((k = 1; k <= 200; k++)); do
    if ((k > 1 || r % 3 != 2)); then
      printf "execute procedure QUADRO2_31%s(1);\nupdate OBRAS set TIPO_CALCULO = '%s' where ID = 1;\ncommit;\n" \
        "$([[ $((k % 2)) -eq 0 ]] && echo _NORMAL)" "$([[ $((k % 2)) -eq 0 ]] && echo N || echo 6)"
      printf "select 'FEITO CALC %s' from RDB\$DATABASE;\n" "R${r}K$k"
    fi
    printf "select ID_NOVO from COPIA_OBRA(1, 'Cópia', 'R%sK%s');\ncommit;\n" "$r" "$k"
    printf "select 'FEITO COPIA %s' from RDB\$DATABASE;\n" "R${r}K$k"
    # every other copy is deleted again
    ((k % 2 == 0)) && delete_work "R${r}K$k"
  done
}

start=$SECONDS
for ((r = 1; r <= ROUNDS; r++)); do
  writes "$r" >"$TMPDIR_QDX/writes.sql"
  stdbuf -o0 isql-fb -q -user SYSDBA -i "$TMPDIR_QDX/writes.sql" "$db" </dev/null >>"$journal" 2>&1 &
  child=$!
  # a random moment between 0.3 s and 5 s into the writes
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", 0.3 + rand() * 4.7 }')"
  kill -9 "$child" 2>/dev/null
  wait "$child" 2>/dev/null
  echo "round $r: killed after $(grep -c FEITO "$journal") committed steps in all; last: $(grep -o 'FEITO.*' "$journal" | tail -1)"
done

# the database opens
check_eq "database opens after $ROUNDS kills" "1" "$(val "$db" "select count(*) from OBRAS where ID = 1;")"
# every reported copy is there, whole; every reported delete removed everything
copies=() deleted=()
while read -r _ what code; do
  case "$what" in
    COPIA) copies+=("$code") ;;
    DEL) deleted+=("$code") ;;
  esac
done < <(grep -o 'FEITO [A-Z]* R[0-9]*K[0-9]*' "$journal")
for code in "${copies[@]}"; do
  gone=0
  for d in "${deleted[@]}"; do [[ "$d" == "$code" ]] && gone=1; done
  n="$(val "$db" "select count(*) from OBRAS where CODIGO = '$code';")"
  check_eq "copy $code: $([[ $gone -eq 1 ]] && echo deleted || echo kept)" "$((1 - gone))" "$n"
done
# nothing half-written: every work is whole (its own rows in every per-unit
# table), no row without its work, the calculated work adds up
check_eq "every work whole" "" "$(val "$db" "select o.CODIGO from OBRAS o where
  (select count(*) from QUADRO2 q where q.ID_OBRA = o.ID) <> 5000
  or (select count(*) from QUADRO4A q where q.ID_OBRA = o.ID) <> 5000
  or (select count(*) from QUADRO4B q where q.ID_OBRA = o.ID) <> 5000
  or (select count(*) from QUADRO4B1 q where q.ID_OBRA = o.ID) <> 5000
  or (select count(*) from RESUMOAREA q where q.ID_OBRA = o.ID) <> 5000
  or (select count(*) from QUADRO1 q where q.ID_OBRA = o.ID) <> 200
  or (select count(*) from QUADRO3 q where q.ID_OBRA = o.ID) <> 1;")"
for t in QUADRO1 QUADRO2 QUADRO3 QUADRO4A QUADRO4B QUADRO4B1 RESUMOAREA QUADRO5; do
  check_eq "$t: no row without its work" "0" "$(val "$db" "select count(*) from $t where ID_OBRA not in (select ID from OBRAS);")"
done
# the stored coefficients and areas are those of the recorded mode: calculated again
# (and rolled back), nothing changes
mode="$(val "$db" "select TIPO_CALCULO from OBRAS where ID = 1;")"
check_eq "calculated work: its mode recorded" "yes" "$([[ "$mode" =~ ^[6N]$ ]] && echo yes || echo no)"
digest="select sum(COLUNA31 * ITEM), sum(COLUNA32 * ITEM), sum(COLUNA37 * ITEM), sum(COLUNA38 * ITEM) from QUADRO2 where ID_OBRA = 1;"
stored="$(val "$db" "$digest")"
again="$(printf 'set list on;\nexecute procedure QUADRO2_31%s(1);\n%s\nrollback;\n' "$([[ $mode == N ]] && echo _NORMAL)" "$digest" |
  isql-fb -q -bail -user SYSDBA "$db" 2>&1 | awk 'NF > 0 { sub(/^[^ ]+ +/, ""); print }')"
check_eq "calculated work: whole calculation of mode $mode stored" "$again" "$stored"

gfix_out="$(gfix -v -full -user SYSDBA "$db" 2>&1)"
echo "gfix -v -full after $ROUNDS kills:"
echo "${gfix_out:-(nothing reported)}"
if grep -Eiq 'record level errors|blob page errors|data page errors|index page errors|record [0-9]+ (is )?(wrong|corrupt)|lost|damaged' <<<"$gfix_out"; then
  fail "gfix reports damaged or lost records"
else
  pass
fi
echo "crash test: $ROUNDS rounds in $((SECONDS - start)) s, $(grep -c FEITO "$journal") committed steps"
finish
