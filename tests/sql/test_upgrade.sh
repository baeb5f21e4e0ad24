#!/usr/bin/env bash
# A database of schema version 3 brought up by the upgrade scripts after it ends with the
# schema of a new database, its stored values untouched, and calculates as a new one does.
# The version-3 database is the one versao3.sh makes.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/versao3.sh"
UPGRADE="$QDX_ROOT/sql/upgrade"

fresh="$(newdb fresh --sample)"
old="$(newdb old --sample)"
ID="$(val "$fresh" "select min(ID) from OBRAS;")"

back_to_v3 "$old"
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
