#!/usr/bin/env bash
# Derivation rules: identity of OBRAS, one-row tables of a new work, derived
# columns of Quadros I and II on insert and update, the per-unit rows of
# IV-A, IV-B, IV-B-1 and the area summary, row numbering statements.
source "$(dirname "$0")/lib.sh"
db="$(newdb deriv)"

check_ok "insert work" "$db" "insert into OBRAS (CODIGO, OBRA) values ('A', 'Obra A');
insert into OBRAS (CODIGO, OBRA) values ('B', 'Obra B');"
check_eq "OBRAS.ID assigned by the database" "1 2" "$(val "$db" "select ID from OBRAS order by ID;" | xargs)"
for t in QUADRO3 QUADRO5 QUADRO4ASUBROGADAS; do
  check_eq "$t row created with the work" "1" "$(val "$db" "select count(*) from $t where ID_OBRA = 2;")"
done
check_eq "new work has no calculation mode" "<null>" "$(val "$db" "select TIPO_CALCULO from OBRAS where ID = 1;")"
check_fails "unknown calculation mode rejected" "$db" "update OBRAS set TIPO_CALCULO = 'X' where ID = 1;" "CK_OBRAS_TIPO_CALCULO"
check_fails "work without code rejected" "$db" "insert into OBRAS (OBRA) values ('Sem código');" "CODIGO"

# check_derived TABLE NAME_COLUMN "INPUT COLUMNS" "DERIVED COLUMNS" CLEAR:
# one case per line "inputs|derived" (values in the order of the columns):
# the derived columns of a row inserted with those inputs, and of the same
# row updated to zero and back to those inputs.  CLEAR empties the table.
check_derived() {
  local t="$1" name="$2" ins="$3" der="$4" clear="$5" inp exp sets zeros i
  local -a cols vals
  read -r -a cols <<<"${ins//,/ }"
  while IFS='|' read -r inp exp; do
    read -r -a vals <<<"$inp"
    sets=""; zeros=""
    for i in "${!cols[@]}"; do
      sets+="${sets:+, }${cols[$i]} = ${vals[$i]}"
      zeros+="${zeros:+, }${cols[$i]} = 0"
    done
    run "$db" "$clear
insert into $t (ID_OBRA, ITEM, $name, $ins, QUANTIDADE) values (1, 1, 'P', ${inp// /, }, 2);" >/dev/null
    check_nums "$t insert ($inp)" "$exp" "$db" "select $der from $t where ID_OBRA = 1 and ITEM = 1;"
    run "$db" "update $t set $zeros where ID_OBRA = 1 and ITEM = 1;
update $t set $sets where ID_OBRA = 1 and ITEM = 1;" >/dev/null
    check_nums "$t update ($inp)" "$exp" "$db" "select $der from $t where ID_OBRA = 1 and ITEM = 1;"
  done
}

# Quadro I: 5 = 2 + 3, 6 = 2 + 4, 10 = 7 + 8, 11 = 7 + 9, 15 = 12 + 13,
# 16 = 12 + 14, 17 = 5 + 10 + 15, 18 = 6 + 11 + 16
check_derived QUADRO1 COLUNA1 "COLUNA2, COLUNA3, COLUNA4, COLUNA7, COLUNA8, COLUNA9, COLUNA12, COLUNA13, COLUNA14" \
  "COLUNA5, COLUNA6, COLUNA10, COLUNA11, COLUNA15, COLUNA16, COLUNA17, COLUNA18" "delete from QUADRO1;" <<'CASES'
100 10 5 0 0 0 0 0 0|110 105 0 0 0 0 110 105
0 0 0 20 8 4 0 0 0|0 0 28 24 0 0 28 24
0 0 0 0 0 0 30 12.5 6.25|0 0 0 0 42.5 36.25 42.5 36.25
78.35 6.2 3.1 1.5 12.5 6.25 38.4 0.01 0.005|84.55 81.45 14 7.75 38.41 38.405 136.96 127.605
CASES

# Quadro II: 23 = 20 + 21, 24 = 20 + 22, 28 = 25 + 26, 29 = 25 + 27, 30 = 24 + 29
check_derived QUADRO2 UNIDADE "COLUNA20, COLUNA21, COLUNA22, COLUNA25, COLUNA26, COLUNA27" \
  "COLUNA23, COLUNA24, COLUNA28, COLUNA29, COLUNA30" \
  "delete from RESUMOAREA; delete from QUADRO4B1; delete from QUADRO4B; delete from QUADRO4A; delete from QUADRO2;" <<'CASES'
50 0 0 0 0 0|50 50 0 0 50
80 10 5 0 30 15|90 85 30 15 100
64.8 5.4 2.7 2 12.5 6.25|70.2 67.5 14.5 8.25 75.75
CASES

# per-unit rows of IV-A, IV-B, IV-B-1 and the area summary
run "$db" "insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 2, 'Apto 2', 60, 4);" >/dev/null
for t in QUADRO4A QUADRO4B QUADRO4B1 RESUMOAREA; do
  check_eq "$t row created for the unit" "Apto 2" "$(val "$db" "select UNIDADE from $t where ID_OBRA = 1 and ITEM = 2;")"
done
check_nums "IV-A carries 50 = quantity, 51 = 0, 52 = 50" "4 0 4" "$db" "select COLUNA50, COLUNA51, COLUNA52 from QUADRO4A where ID_OBRA = 1 and ITEM = 2;"
check_nums "IV-B, IV-B-1, summary carry the quantity" "4 4 4" "$db" \
  "select (select QUANTIDADE from QUADRO4B where ID_OBRA = 1 and ITEM = 2), (select QUANTIDADE from QUADRO4B1 where ID_OBRA = 1 and ITEM = 2), (select QUANTIDADE from RESUMOAREA where ID_OBRA = 1 and ITEM = 2) from RDB\$DATABASE;"
run "$db" "update QUADRO4A set COLUNA51 = 1 where ID_OBRA = 1 and ITEM = 2;
update QUADRO2 set UNIDADE = 'Apto 2 (tipo)', QUANTIDADE = 5 where ID_OBRA = 1 and ITEM = 2;" >/dev/null
for t in QUADRO4A QUADRO4B QUADRO4B1 RESUMOAREA; do
  check_eq "$t follows the unit's new designation" "Apto 2 (tipo)" "$(val "$db" "select UNIDADE from $t where ID_OBRA = 1 and ITEM = 2;")"
done
check_nums "IV-A follows the new quantity, keeps 51" "5 1 4" "$db" "select COLUNA50, COLUNA51, COLUNA52 from QUADRO4A where ID_OBRA = 1 and ITEM = 2;"
check_nums "IV-B, IV-B-1, summary follow the new quantity" "5 5 5" "$db" \
  "select (select QUANTIDADE from QUADRO4B where ID_OBRA = 1 and ITEM = 2), (select QUANTIDADE from QUADRO4B1 where ID_OBRA = 1 and ITEM = 2), (select QUANTIDADE from RESUMOAREA where ID_OBRA = 1 and ITEM = 2) from RDB\$DATABASE;"

# row numbering statements of the program
check_eq "next ITEM: maximum" "2" "$(val "$db" "select max(ITEM) as maximo from QUADRO2 where ID_OBRA=1;")"
check_eq "next ITEM: no rows gives null" "<null>" "$(val "$db" "select max(ITEM) as maximo from QUADRO6 where ID_OBRA=1;")"
check_fails "duplicate (ID_OBRA, ITEM) rejected" "$db" "insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE) values (1, 2, 'X');" "PK_QUADRO2|violation"
check_fails "per-work row of an unknown work rejected" "$db" "insert into QUADRO6 (ID_OBRA, ITEM, EQUIPAMENTO) values (99, 1, 'X');" "FK_QUADRO6_OBRAS"

# decimal-2 columns keep four decimals, coefficients all their digits
run "$db" "update QUADRO2 set COLUNA20 = 12.3456, COLUNA31 = 0.123456789012 where ID_OBRA = 1 and ITEM = 2;" >/dev/null
check_eq "decimal-2 keeps four decimals" "12.3456" "$(val "$db" "select COLUNA20 from QUADRO2 where ID_OBRA = 1 and ITEM = 2;")"
check_num "coefficient keeps its digits" 0.123456789012 "$(val "$db" "select COLUNA31 from QUADRO2 where ID_OBRA = 1 and ITEM = 2;")" 1e-15

finish
