#!/usr/bin/env bash
# Quadro IV-A (QUADRO4_CALC), IV-B and IV-B-1 (REFAZ, CALC) and the area
# summary (REFAZ, CALC) on the small building computed by hand, with
# sub-rogated units; invariants in mode 2; degenerate data.
source "$(dirname "$0")/lib.sh"
SMALL="$(cat "$(dirname "$0")/small_building.sql")"
Q4COLS="COLUNA40, COLUNA41, COLUNA42, COLUNA43, COLUNA44, COLUNA45, COLUNA46, COLUNA47, COLUNA48, COLUNA49, COLUNA50, COLUNA51, COLUNA52"

# --- Quadro IV-A, Quadro II in mode 6, TOTALQ3 = 1 000 000, 2 of the 6 flats sub-rogated
# T40 = 63.125 x 6 + 126.25 = 505; T43 = 0.125 x 4 + 0.25 = 0.75; T48 = 63.75 x 2 = 127.5
db="$(newdb q4)"
run "$db" "$SMALL
execute procedure QUADRO2_31(1);
update OBRAS set TIPO_CALCULO = '6' where ID = 1;
update QUADRO4A set COLUNA51 = 2 where ID_OBRA = 1 and ITEM = 1;" >/dev/null
check_ok "QUADRO4_CALC runs" "$db" "execute procedure QUADRO4_CALC(1);"
check_rows "IV-A" "$db" "select $Q4COLS from QUADRO4A where ID_OBRA = 1" 1e-4 <<'CASES'
1|63.125 125000 0.125 0.125 0.16666666666666667 84.1667 166666.6667 41666.6667 63.75 21.25 6 2 4
2|126.25 250000 0.25 0.25 0.33333333333333333 168.3333 333333.3333 83333.3333 147.5 42.5 1 0 1
CASES
check_num "IV-A: sum(44 x 52) = 1" 1 "$(val "$db" "select sum(COLUNA44*COLUNA52) from QUADRO4A where ID_OBRA = 1;")" 1e-12
check_num "IV-A: sum(46 x 52) = TOTALQ3" 1000000 "$(val "$db" "select sum(COLUNA46*COLUNA52) from QUADRO4A where ID_OBRA = 1;")" 0.001
check_num "IV-A: sum(45 x 52) = T40" 505 "$(val "$db" "select sum(COLUNA45*COLUNA52) from QUADRO4A where ID_OBRA = 1;")" 0.001
check_num "IV-A: sum(49 x 52) = T48" 127.5 "$(val "$db" "select sum(COLUNA49*COLUNA52) from QUADRO4A where ID_OBRA = 1;")" 0.001
# adjustment overwritten, 51 kept
run "$db" "update QUADRO4A set COLUNA41 = 1, COLUNA44 = 0.5 where ID_OBRA = 1 and ITEM = 1; execute procedure QUADRO4_CALC(1);" >/dev/null
check_nums "IV-A: adjustment overwritten, COLUNA51 kept" "125000 0.16666666666666667 2" "$db" "select COLUNA41, COLUNA44, COLUNA51 from QUADRO4A where ID_OBRA = 1 and ITEM = 1;" 1e-4

# degenerate IV-A data: every unit sub-rogated (T43 = 0), 51 > 50
before="$(dump "$db" "select * from QUADRO4A;")"
check_fails "T43 = 0 raises" "$db" "update QUADRO4A set COLUNA51 = COLUNA50 where ID_OBRA = 1; execute procedure QUADRO4_CALC(1);" "coluna 43 x coluna 52\\) é zero"
check_eq "T43 = 0 changes nothing" "$before" "$(dump "$db" "select * from QUADRO4A;")"
check_fails "51 > 50 raises" "$db" "update QUADRO4A set COLUNA51 = 7 where ID_OBRA = 1 and ITEM = 1; execute procedure QUADRO4_CALC(1);" "coluna 51.*Apto"
check_eq "51 > 50 changes nothing" "$before" "$(dump "$db" "select * from QUADRO4A;")"

# --- mode 2: the sheet adds up
db2="$(newdb q4mode2)"
run "$db2" "$SMALL
update QUADRO3 set TOTALQ3 = 1234567.89 where ID_OBRA = 1;
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, QUANTIDADE) values (1, 3, 'Cobertura', 97.13, 13.31, 4.41, 1);
execute procedure QUADRO2_31_2COL(1);
update OBRAS set TIPO_CALCULO = '2' where ID = 1;
update QUADRO4A set COLUNA51 = 1 where ID_OBRA = 1 and ITEM = 2;
execute procedure QUADRO4_CALC(1);" >/dev/null
check_eq "IV-A mode 2: sum(44 x 52) = 1.000000" "1.000000" "$(val "$db2" "select cast(sum(COLUNA44*COLUNA52) as numeric(18,6)) from QUADRO4A where ID_OBRA = 1;")"
check_eq "IV-A mode 2: sum(46 x 52) = TOTALQ3" "1234567.89" "$(val "$db2" "select cast(sum(COLUNA46*COLUNA52) as numeric(18,2)) from QUADRO4A where ID_OBRA = 1;")"
check_eq "IV-A mode 2: sum(41 x 50) = TOTALQ3" "1234567.89" "$(val "$db2" "select cast(sum(COLUNA41*COLUNA50) as numeric(18,2)) from QUADRO4A where ID_OBRA = 1;")"
check_eq "IV-A mode 2: sum(45 x 52) = T40" "$(val "$db2" "select cast(sum(COLUNA40*COLUNA50) as numeric(18,2)) from QUADRO4A where ID_OBRA = 1;")" \
  "$(val "$db2" "select cast(sum(COLUNA45*COLUNA52) as numeric(18,2)) from QUADRO4A where ID_OBRA = 1;")"
check_eq "IV-A mode 2: sum(49 x 52) = T48" "$(val "$db2" "select cast(sum(COLUNA48*COLUNA51) as numeric(18,2)) from QUADRO4A where ID_OBRA = 1;")" \
  "$(val "$db2" "select cast(sum(COLUNA49*COLUNA52) as numeric(18,2)) from QUADRO4A where ID_OBRA = 1;")"
check_eq "IV-A mode 2: 47 = 46 - 41, two places" "0" "$(val "$db2" "select count(*) from QUADRO4A where ID_OBRA = 1 and (COLUNA47 <> COLUNA46 - COLUNA41 or COLUNA46 <> round(COLUNA46, 2) or COLUNA41 <> round(COLUNA41, 2));")"

# --- Quadro IV-B: REFAZ from Quadro II (mode 6 values), then CALC
# REFAZ: B = 20, C = 21, D = 23, E = 28 + 35, F = 37, G = 31
run "$db" "update QUADRO4A set COLUNA51 = 0 where ID_OBRA = 1;" >/dev/null
check_ok "QUADRO4B_REFAZ runs" "$db" "update QUADRO4B set OBSERVACOES = 'nota', COLUNAB = 1 where ID_OBRA = 1 and ITEM = 1; execute procedure QUADRO4B_REFAZ(1);"
check_rows "IV-B refaz" "$db" "select COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF, COLUNAG, QUANTIDADE from QUADRO4B where ID_OBRA = 1" <<'CASES'
1|50 0 50 13.75 63.75 0.125 6
2|80 10 90 57.5 147.5 0.25 1
CASES
check_eq "IV-B refaz keeps the remarks" "nota" "$(val "$db" "select OBSERVACOES from QUADRO4B where ID_OBRA = 1 and ITEM = 1;")"
# CALC: D = B + C, F = D + E, G / sum(G x Q): flat B/C typed 40/10, shop G typed 0.5 -> sum(G x Q) = 1.25
check_ok "QUADRO4B_CALC runs" "$db" "update QUADRO4B set COLUNAB = 40, COLUNAC = 10, COLUNAD = 0 where ID_OBRA = 1 and ITEM = 1;
update QUADRO4B set COLUNAG = 0.5, COLUNAE = 60 where ID_OBRA = 1 and ITEM = 2; execute procedure QUADRO4B_CALC(1);"
check_rows "IV-B calc" "$db" "select COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF, COLUNAG from QUADRO4B where ID_OBRA = 1" <<'CASES'
1|40 10 50 13.75 63.75 0.1
2|80 10 90 60 150 0.4
CASES
# CALC with every G zero: G = F / sum(F x Q) = F / (63.75 x 6 + 150 = 532.5)
run "$db" "update QUADRO4B set COLUNAG = 0 where ID_OBRA = 1; execute procedure QUADRO4B_CALC(1);" >/dev/null
check_nums "IV-B calc without coefficients: by real area" "0.11971830985915492 0.28169014084507044" "$db" "select COLUNAG from QUADRO4B where ID_OBRA = 1 order by ITEM;" 1e-12
before="$(dump "$db" "select * from QUADRO4B;")"
check_fails "IV-B calc with nothing to divide raises" "$db" "update QUADRO4B set COLUNAG = 0, COLUNAB = 0, COLUNAC = 0, COLUNAE = 0 where ID_OBRA = 1; execute procedure QUADRO4B_CALC(1);" "é zero"
check_eq "IV-B calc failure changes nothing" "$before" "$(dump "$db" "select * from QUADRO4B;")"

# --- Quadro IV-B-1: REFAZ (land 1000 m2): J = 31, G = 0, H = I = J x 1000
check_ok "QUADRO4B1_REFAZ runs" "$db" "update QUADRO4B1 set COLUNAG = 5 where ID_OBRA = 1; execute procedure QUADRO4B1_REFAZ(1);"
check_rows "IV-B-1 refaz" "$db" "select COLUNAB, COLUNAC, COLUNAD, COLUNAE, COLUNAF, COLUNAG, COLUNAH, COLUNAI, COLUNAJ from QUADRO4B1 where ID_OBRA = 1" <<'CASES'
1|50 0 50 13.75 63.75 0 125 125 0.125
2|80 10 90 57.5 147.5 0 250 250 0.25
CASES
# CALC with 100 m2 of exclusive land for the shop: H = J x (1000 - 100), I = G + H
check_ok "QUADRO4B1_CALC runs" "$db" "update QUADRO4B1 set COLUNAG = 100 where ID_OBRA = 1 and ITEM = 2; execute procedure QUADRO4B1_CALC(1);"
check_rows "IV-B-1 calc" "$db" "select COLUNAD, COLUNAF, COLUNAG, COLUNAH, COLUNAI, COLUNAJ from QUADRO4B1 where ID_OBRA = 1" <<'CASES'
1|50 63.75 0 112.5 112.5 0.125
2|90 147.5 100 225 325 0.25
CASES
check_num "IV-B-1: sum(I x Q) = land area" 1000 "$(val "$db" "select sum(COLUNAI*QUANTIDADE) from QUADRO4B1 where ID_OBRA = 1;")" 0.001
before="$(dump "$db" "select * from QUADRO4B1;")"
check_fails "IV-B-1 exclusive land above the lot raises" "$db" "update QUADRO4B1 set COLUNAG = 1000.01 where ID_OBRA = 1 and ITEM = 2; execute procedure QUADRO4B1_CALC(1);" "coluna G\\) maior"
check_eq "IV-B-1 failure changes nothing" "$before" "$(dump "$db" "select * from QUADRO4B1;")"

# --- area summary: REFAZ (land 1000 m2 worth 500 000)
check_ok "RESUMOAREA_REFAZ runs" "$db" "execute procedure RESUMOAREA_REFAZ(1);"
check_rows "summary refaz" "$db" "select AREA_PRIVATIVA, AREA_COMUM, AREA_TOTAL, FRACAO_SOLO, VALOR_FRACAO, PERCENTUAL_SOLO, QUANTIDADE from RESUMOAREA where ID_OBRA = 1" <<'CASES'
1|50 13.75 63.75 0.125 62500 125 6
2|90 57.5 147.5 0.25 125000 250 1
CASES
# CALC after a manual change: total = private + common; fractions renormalised
check_ok "RESUMOAREA_CALC runs" "$db" "update RESUMOAREA set AREA_COMUM = 60, FRACAO_SOLO = 0.5 where ID_OBRA = 1 and ITEM = 2; execute procedure RESUMOAREA_CALC(1);"
check_rows "summary calc" "$db" "select AREA_PRIVATIVA, AREA_COMUM, AREA_TOTAL, FRACAO_SOLO, VALOR_FRACAO, PERCENTUAL_SOLO from RESUMOAREA where ID_OBRA = 1" <<'CASES'
1|50 13.75 63.75 0.1 50000 100
2|90 60 150 0.4 200000 400
CASES
check_num "summary: sum(fraction x Q) = 1" 1 "$(val "$db" "select sum(FRACAO_SOLO*QUANTIDADE) from RESUMOAREA where ID_OBRA = 1;")" 1e-12
check_num "summary: sum(value x Q) = land value" 500000 "$(val "$db" "select sum(VALOR_FRACAO*QUANTIDADE) from RESUMOAREA where ID_OBRA = 1;")" 0.001

# a work without units: every procedure is a no-op
check_ok "procedures on a work without units" "$db" "insert into OBRAS (CODIGO, OBRA) values ('V', 'Vazia');
execute procedure QUADRO4_CALC(2); execute procedure QUADRO4B_REFAZ(2); execute procedure QUADRO4B_CALC(2);
execute procedure QUADRO4B1_REFAZ(2); execute procedure QUADRO4B1_CALC(2); execute procedure RESUMOAREA_REFAZ(2); execute procedure RESUMOAREA_CALC(2);"

# a second calculation on unchanged data writes no row again (no new record
# version): IV-A in modes 6 and 2, IV-B, IV-B-1 and the area summary
db="$(newdb recalc4)"
run "$db" "$SMALL
execute procedure QUADRO2_31_2COL(1);
update QUADRO4A set COLUNA51 = 2 where ID_OBRA = 1 and ITEM = 1;" >/dev/null
while IFS='|' read -r table setup proc; do
  run "$db" "$setup execute procedure $proc(1);" >/dev/null
  before="$(dump "$db" "select ITEM, RDB\$RECORD_VERSION from $table where ID_OBRA = 1 order by ITEM;")"
  run "$db" "execute procedure $proc(1);" >/dev/null
  check_eq "$proc again on the same data leaves the rows alone" "$before" \
    "$(dump "$db" "select ITEM, RDB\$RECORD_VERSION from $table where ID_OBRA = 1 order by ITEM;")"
done <<'CASES'
QUADRO4A|update OBRAS set TIPO_CALCULO = '6' where ID = 1;|QUADRO4_CALC
QUADRO4A|update OBRAS set TIPO_CALCULO = '2' where ID = 1;|QUADRO4_CALC
QUADRO4B|execute procedure QUADRO4B_REFAZ(1);|QUADRO4B_CALC
QUADRO4B1|execute procedure QUADRO4B1_REFAZ(1);|QUADRO4B1_CALC
RESUMOAREA|execute procedure RESUMOAREA_REFAZ(1);|RESUMOAREA_CALC
CASES

finish
