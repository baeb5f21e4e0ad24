#!/usr/bin/env bash
# A database of schema version 3 brought up by the upgrade scripts after it ends with the
# schema of a new database, its stored values untouched, and calculates as a new one does.
# The version-3 database is a new sample database with what versions 4 and 5 changed taken
# back: no RESERVA in the per-unit tables, their second foreign key to OBRAS, and the
# procedures the scripts make again left as bare headers (they name RESERVA).
source "$(dirname "$0")/lib.sh"
UPGRADE="$QDX_ROOT/sql/upgrade"
PER_UNIT=(QUADRO2 QUADRO4A QUADRO4B QUADRO4B1 RESUMOAREA)
REMADE=(COPIA_OBRA QDX_QUADRO2_CALCULA QUADRO4_CALC QUADRO4B_REFAZ QUADRO4B_CALC
        QUADRO4B1_REFAZ QUADRO4B1_CALC RESUMOAREA_REFAZ RESUMOAREA_CALC)

# schema DB: the database's metadata as isql extracts it, without the file's name
schema() {
  isql-fb -x -user SYSDBA "$1" 2>&1 | grep -v "CREATE DATABASE"
}

# headers DB NAME...: isql's bare header (an empty body) of each named procedure
headers() {
  local db="$1"; shift
  isql-fb -x -user SYSDBA "$db" 2>&1 |
    awk -v names=" $* " '
      /^\/\* Stored procedures headers \*\// { on = 1; next }
      on && /^CREATE OR ALTER PROCEDURE / { split($5, n, "("); keep = index(names, " " n[1] " ") > 0 }
      on && keep { print }
      on && / END \^$/ { keep = 0 }
      on && /^SET TERM ; \^/ { exit }'
}

# values DB: the stored rows of the sample work, calculated columns included
values() {
  dump "$1" "select * from QUADRO2 order by ID_OBRA, ITEM;
select * from QUADRO4A order by ID_OBRA, ITEM;
select * from QUADRO4B order by ID_OBRA, ITEM;
select * from QUADRO4B1 order by ID_OBRA, ITEM;
select * from RESUMOAREA order by ID_OBRA, ITEM;" | grep -v '^RESERVA '
}

fresh="$(newdb fresh --sample)"
old="$(newdb old --sample)"
ID="$(val "$fresh" "select min(ID) from OBRAS;")"

v3="set term ^ ;
$(headers "$old" "${REMADE[@]}")
set term ; ^
commit;"
for t in "${PER_UNIT[@]}"; do v3+=$'\n'"alter table $t drop RESERVA;"; done
for t in QUADRO4A QUADRO4B QUADRO4B1 RESUMOAREA; do
  v3+=$'\n'"alter table $t add constraint FK_${t}_OBRAS foreign key (ID_OBRA) references OBRAS (ID);"
done
check_ok "the sample taken back to version 3" "$old" "$v3"
check_eq "version 3 has no RESERVA" "0" \
  "$(val "$old" "select count(*) from RDB\$RELATION_FIELDS where RDB\$FIELD_NAME = 'RESERVA';")"
check_eq "the stored rows as they were" "$(values "$fresh")" "$(values "$old")"

# every script after version 3, in order
for script in "$UPGRADE"/*.sql; do
  [[ "$(basename "$script" .sql)" > 003 ]] || continue
  out="$(isql-fb -q -bail -user SYSDBA -i "$script" "$old" </dev/null 2>&1)"
  check_eq "$(basename "$script") runs" "0" "$?${out:+: $out}"
done
check_eq "the upgraded schema is a new database's" "$(schema "$fresh")" "$(schema "$old")"
check_eq "the stored values untouched" "$(values "$fresh")" "$(values "$old")"
check_eq "rows stored before keep their layout" "0" \
  "$(val "$old" "select count(RESERVA) from QUADRO2;")"

# both databases calculate the same, in every mode
for m in 6 N 2; do
  calc="update OBRAS set TIPO_CALCULO = '$m' where ID = $ID;
execute procedure $(case $m in 6) echo QUADRO2_31;; N) echo QUADRO2_31_NORMAL;; 2) echo QUADRO2_31_2COL;; esac)($ID);
execute procedure QUADRO4_CALC($ID);
execute procedure QUADRO4B_REFAZ($ID); execute procedure QUADRO4B_CALC($ID);
execute procedure QUADRO4B1_REFAZ($ID); execute procedure QUADRO4B1_CALC($ID);
execute procedure RESUMOAREA_REFAZ($ID); execute procedure RESUMOAREA_CALC($ID);"
  check_ok "mode $m on the new database" "$fresh" "$calc"
  check_ok "mode $m on the upgraded database" "$old" "$calc"
  check_eq "mode $m: the same results" "$(values "$fresh")" "$(values "$old")"
done
finish
