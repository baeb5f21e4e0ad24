#!/usr/bin/env bash
# Quadro II calculation in the three modes, on buildings computed by hand,
# the invariants of each mode, and degenerate data.
source "$(dirname "$0")/lib.sh"
SMALL="$(cat "$(dirname "$0")/small_building.sql")"
COLS="COLUNA31, COLUNA32, COLUNA33, COLUNA34, COLUNA35, COLUNA36, COLUNA37, COLUNA38"

# small building: T30 = 400, T12 = 100, T13 = 10, T14 = 5
# rows: procedure | flat (item 1, 6 units) 31..38 | shop (item 2) 31..38
while IFS='|' read -r proc apto loja; do
  db="$(newdb "small_$proc")"
  run "$db" "$SMALL" >/dev/null
  check_ok "$proc runs" "$db" "execute procedure $proc(1);"
  check_nums "$proc: flat" "$apto" "$db" "select $COLS from QUADRO2 where ID_OBRA = 1 and ITEM = 1;"
  check_nums "$proc: shop" "$loja" "$db" "select $COLS from QUADRO2 where ID_OBRA = 1 and ITEM = 2;"
  # per-row identities on the stored values, every mode
  check_eq "$proc: 35=32+33, 36=32+34, 37=23+28+35, 38=30+36 on every row" "0" "$(val "$db" \
    "select count(*) from QUADRO2 where ID_OBRA = 1 and (COLUNA35 <> COLUNA32 + COLUNA33 or COLUNA36 <> COLUNA32 + COLUNA34
       or COLUNA37 <> COLUNA23 + COLUNA28 + COLUNA35 or COLUNA38 <> COLUNA30 + COLUNA36);")"
  # an adjustment is overwritten by the next calculation
  run "$db" "update QUADRO2 set COLUNA31 = 0.9, COLUNA32 = 999 where ID_OBRA = 1 and ITEM = 1; execute procedure $proc(1);" >/dev/null
  check_nums "$proc: manual adjustment overwritten" "$apto" "$db" "select $COLS from QUADRO2 where ID_OBRA = 1 and ITEM = 1;"
done <<'CASES'
QUADRO2_31|0.125 12.5 1.25 0.625 13.75 13.125 63.75 63.125|0.25 25 2.5 1.25 27.5 26.25 147.5 126.25
QUADRO2_31_NORMAL|0.125 12.5 1.25 0.625 13.75 13.125 63.75 63.125|0.25 25 2.5 1.25 27.5 26.25 147.5 126.25
QUADRO2_31_2COL|0.125 12.5 1.25 0.62 13.75 13.12 63.75 63.12|0.25 25 2.5 1.28 27.5 26.28 147.5 126.28
CASES

# thirds: three single units of equal area, T12 = 1000, T13 = 10, T14 = 0
THIRDS="insert into OBRAS (CODIGO, OBRA) values ('T', 'Terços');
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA12, COLUNA13, QUANTIDADE) values (1, 1, 'P', 1000, 10, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 1, 'A', 100, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 2, 'B', 100, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 3, 'C', 100, 1);"
# procedure | item | 31 32 33
while IFS='|' read -r proc item exp; do
  db="$(newdb "thirds_${proc}_$item")"
  run "$db" "$THIRDS execute procedure $proc(1);" >/dev/null
  check_nums "thirds $proc item $item" "$exp" "$db" "select COLUNA31, COLUNA32, COLUNA33 from QUADRO2 where ID_OBRA = 1 and ITEM = $item;" 1e-12
done <<'CASES'
QUADRO2_31|1|0.3333333333333333 333.3333 3.3333
QUADRO2_31|3|0.3333333333333333 333.3333 3.3333
QUADRO2_31_NORMAL|1|0.333333 333.3330 3.3333
QUADRO2_31_NORMAL|2|0.333333 333.3330 3.3333
QUADRO2_31_2COL|1|0.333334 333.34 3.34
QUADRO2_31_2COL|2|0.333333 333.33 3.33
QUADRO2_31_2COL|3|0.333333 333.33 3.33
CASES

# thirds with repeated units: A = 2 identical units, B = 1 unit; the residue
# of 0.000001 can only go to B
db="$(newdb thirds_qty)"
run "$db" "insert into OBRAS (CODIGO, OBRA) values ('T', 'Terços');
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA12, QUANTIDADE) values (1, 1, 'P', 10, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 1, 'A', 100, 2);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 2, 'B', 100, 1);
execute procedure QUADRO2_31_2COL(1);" >/dev/null
check_nums "mode 2, residue to the single unit: coefficients" "0.333333 0.333334" "$db" "select COLUNA31 from QUADRO2 where ID_OBRA = 1 order by ITEM;" 1e-12
check_nums "mode 2, residue to the single unit: column 32" "3.33 3.34" "$db" "select COLUNA32 from QUADRO2 where ID_OBRA = 1 order by ITEM;"

# invariants of mode 2 on an irregular building (many quantities, odd areas)
db="$(newdb irregular)"
run "$db" "insert into OBRAS (CODIGO, OBRA) values ('I', 'Irregular');
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA12, COLUNA13, COLUNA14, QUANTIDADE) values (1, 1, 'Subsolo', 317.77, 211.13, 105.57, 1);
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA12, COLUNA13, COLUNA14, QUANTIDADE) values (1, 2, 'Tipo', 41.03, 3.07, 1.53, 7);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA26, COLUNA27, QUANTIDADE) values (1, 1, 'A', 71.13, 3.31, 1.65, 11.5, 5.75, 7);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA26, COLUNA27, QUANTIDADE) values (1, 2, 'B', 63.07, 2.99, 1.49, 11.5, 5.75, 14);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA26, COLUNA27, QUANTIDADE) values (1, 3, 'C', 57.91, 0, 0, 0, 0, 3);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA26, COLUNA27, QUANTIDADE) values (1, 4, 'D', 133.33, 41.17, 12.35, 23, 11.5, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 5, 'E', 97.03, 1);" >/dev/null
for proc in QUADRO2_31 QUADRO2_31_NORMAL QUADRO2_31_2COL; do
  run "$db" "execute procedure $proc(1);" >/dev/null
  check_eq "$proc: identities on every row" "0" "$(val "$db" \
    "select count(*) from QUADRO2 where ID_OBRA = 1 and (COLUNA35 <> COLUNA32 + COLUNA33 or COLUNA36 <> COLUNA32 + COLUNA34
       or COLUNA37 <> COLUNA23 + COLUNA28 + COLUNA35 or COLUNA38 <> COLUNA30 + COLUNA36);")"
  check_num "$proc: sum(31 x Q) = 1" 1 "$(val "$db" "select sum(COLUNA31 * QUANTIDADE) from QUADRO2 where ID_OBRA = 1;")" 1e-5
done
# mode 2: exact sums and two places
run "$db" "execute procedure QUADRO2_31_2COL(1);" >/dev/null
check_eq "mode 2: sum(31 x Q) = 1.000000" "1.000000" "$(val "$db" "select cast(sum(COLUNA31*quantidade) as numeric(18,6)) from QUADRO2 where ID_OBRA = 1;")"
check_eq "mode 2: coefficients have six places" "0" "$(val "$db" "select count(*) from QUADRO2 where ID_OBRA = 1 and abs(COLUNA31 * 1000000 - round(COLUNA31 * 1000000, 0)) > 1e-6;")"
check_eq "mode 2: 32..38 have two places" "0" "$(val "$db" "select count(*) from QUADRO2 where ID_OBRA = 1 and (COLUNA32 <> round(COLUNA32, 2) or COLUNA33 <> round(COLUNA33, 2)
  or COLUNA34 <> round(COLUNA34, 2) or COLUNA35 <> round(COLUNA35, 2) or COLUNA36 <> round(COLUNA36, 2) or COLUNA37 <> round(COLUNA37, 2) or COLUNA38 <> round(COLUNA38, 2));")"
check_eq "mode 2: total of 32 = Quadro I total of 12" "$(val "$db" "select cast(sum(COLUNA12*QUANTIDADE) as numeric(18,2)) from QUADRO1 where ID_OBRA = 1;")" \
  "$(val "$db" "select cast(sum(COLUNA32*QUANTIDADE) as numeric(18,2)) from QUADRO2 where ID_OBRA = 1;")"
check_eq "mode 2: total of 33 = Quadro I total of 13" "$(val "$db" "select cast(sum(COLUNA13*QUANTIDADE) as numeric(18,2)) from QUADRO1 where ID_OBRA = 1;")" \
  "$(val "$db" "select cast(sum(COLUNA33*QUANTIDADE) as numeric(18,2)) from QUADRO2 where ID_OBRA = 1;")"
check_eq "mode 2: total of 34 = Quadro I total of 14" "$(val "$db" "select cast(sum(COLUNA14*QUANTIDADE) as numeric(18,2)) from QUADRO1 where ID_OBRA = 1;")" \
  "$(val "$db" "select cast(sum(COLUNA34*QUANTIDADE) as numeric(18,2)) from QUADRO2 where ID_OBRA = 1;")"
check_eq "mode 2: total of 37 = totals of 23 + 28 + 35" "0" "$(val "$db" "select sum(COLUNA37*QUANTIDADE) - sum(COLUNA23*QUANTIDADE) - sum(COLUNA28*QUANTIDADE) - sum(COLUNA35*QUANTIDADE) from QUADRO2 where ID_OBRA = 1;" | awk '{print $1+0}')"
check_eq "mode 2: each coefficient within 0.00001 of its exact value" "0" "$(val "$db" "select count(*) from QUADRO2 where ID_OBRA = 1 and abs(COLUNA31 - COLUNA30 / (select sum(COLUNA30*QUANTIDADE) from QUADRO2 where ID_OBRA = 1)) > 0.00001;")"
# mode N: coefficients at six places, no residue
run "$db" "execute procedure QUADRO2_31_NORMAL(1);" >/dev/null
check_eq "mode N: coefficients have six places" "0" "$(val "$db" "select count(*) from QUADRO2 where ID_OBRA = 1 and abs(COLUNA31 * 1000000 - round(COLUNA31 * 1000000, 0)) > 1e-6;")"
check_eq "mode N: 32 = 31 x T12 at four places" "0" "$(val "$db" "select count(*) from QUADRO2 where ID_OBRA = 1 and abs(COLUNA32 - COLUNA31 * (select sum(COLUNA12*QUANTIDADE) from QUADRO1 where ID_OBRA = 1)) > 0.00005;")"
# mode 6: full coefficient
run "$db" "execute procedure QUADRO2_31(1);" >/dev/null
check_eq "mode 6: coefficient = 30 / T30 unrounded" "0" "$(val "$db" "select count(*) from QUADRO2 where ID_OBRA = 1 and abs(COLUNA31 - cast(COLUNA30 as double precision) / (select sum(COLUNA30*QUANTIDADE) from QUADRO2 where ID_OBRA = 1)) > 1e-14;")"

# degenerate: T30 = 0 raises and changes nothing
db="$(newdb zero)"
run "$db" "insert into OBRAS (CODIGO, OBRA) values ('Z', 'Zero');
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA12, QUANTIDADE) values (1, 1, 'P', 10, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, QUANTIDADE) values (1, 1, 'Vaga', 3);
update QUADRO2 set COLUNA31 = 0.5, COLUNA32 = 7 where ID_OBRA = 1;" >/dev/null
before="$(dump "$db" "select * from QUADRO2;")"
for proc in QUADRO2_31 QUADRO2_31_2COL QUADRO2_31_NORMAL; do
  check_fails "$proc with T30 = 0 raises" "$db" "execute procedure $proc(1);" "coluna 30\\) é zero"
  check_eq "$proc with T30 = 0 changes nothing" "$before" "$(dump "$db" "select * from QUADRO2;")"
done
# a work without units: nothing to do, no error
check_ok "work without units" "$db" "insert into OBRAS (CODIGO, OBRA) values ('V', 'Vazia'); execute procedure QUADRO2_31_2COL(2); execute procedure QUADRO2_31(2); execute procedure QUADRO2_31_NORMAL(2);"

# mode 2, quantities that cannot absorb the residue: two rows of 3 identical
# units of equal area; 31 = 1/6 leaves a residue of 4 millionths, 3 go to the
# first row and the last one fits nowhere: the total misses 1.000000 by
# 0.000001, less than the smallest quantity, and nothing fails
# twin_units NAME QUANTIDADE: a database whose work has one floor (T12 = 10)
# and two units A and B of equal area, QUANTIDADE identical units each
twin_units() {
  local db
  db="$(newdb "$1")"
  run "$db" "insert into OBRAS (CODIGO, OBRA) values ('G', 'Gêmeas');
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA12, QUANTIDADE) values (1, 1, 'P', 10, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 1, 'A', 100, $2);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 2, 'B', 100, $2);" >/dev/null
  echo "$db"
}
db="$(twin_units sixths 3)"
check_ok "mode 2 with a residue no row can take" "$db" "execute procedure QUADRO2_31_2COL(1);"
check_nums "mode 2, residue larger than no quantity: coefficients" "0.166667 0.166666" "$db" "select COLUNA31 from QUADRO2 where ID_OBRA = 1 order by ITEM;" 1e-12
check_eq "mode 2, residue larger than no quantity: total short by one unit" "0.999999" "$(val "$db" "select cast(sum(COLUNA31*QUANTIDADE) as numeric(18,6)) from QUADRO2 where ID_OBRA = 1;")"

# mode 2 with a fractional quantity: no residue is distributed, every value
# is rounded half up on its own
db="$(twin_units fractional 1.5)"
check_ok "mode 2 with a fractional quantity" "$db" "execute procedure QUADRO2_31_2COL(1);"
check_nums "mode 2, fractional quantity: 31 and 32 rounded half up" "0.333333 3.33 0.333333 3.33" "$db" "select COLUNA31, COLUNA32 from QUADRO2 where ID_OBRA = 1 order by ITEM;" 1e-12

# a second calculation on unchanged data writes no row again (no new record
# version), in every mode; a change of one unit rewrites the rows it changes
db="$(newdb recalc)"
run "$db" "$SMALL" >/dev/null
for proc in QUADRO2_31 QUADRO2_31_NORMAL QUADRO2_31_2COL; do
  run "$db" "execute procedure $proc(1);" >/dev/null
  before="$(dump "$db" "select ITEM, RDB\$RECORD_VERSION from QUADRO2 where ID_OBRA = 1 order by ITEM;")"
  run "$db" "execute procedure $proc(1);" >/dev/null
  check_eq "$proc again on the same data leaves the rows alone" "$before" "$(dump "$db" "select ITEM, RDB\$RECORD_VERSION from QUADRO2 where ID_OBRA = 1 order by ITEM;")"
done
run "$db" "update QUADRO2 set COLUNA26 = 40 where ID_OBRA = 1 and ITEM = 2; execute procedure QUADRO2_31(1);" >/dev/null
check_nums "a changed unit is calculated again" "0.125 12.5 1.25 0.625 13.75 13.125 63.75 63.125" "$db" "select $COLS from QUADRO2 where ID_OBRA = 1 and ITEM = 1;"
check_nums "a changed unit is calculated again (its own row)" "0.25 25 2.5 1.25 27.5 26.25 157.5 126.25" "$db" "select $COLS from QUADRO2 where ID_OBRA = 1 and ITEM = 2;"

# calculations one after another in one transaction, as a script may run them:
# each starts from scratch rows of its own, not from those the one before left
db="$(newdb one_transaction)"
check_ok "modes 2, IV-A in mode 2, then 6 in one transaction" "$db" "$SMALL
update OBRAS set TIPO_CALCULO = '2' where ID = 1;
execute procedure QUADRO2_31_2COL(1);
execute procedure QUADRO4_CALC(1);
execute procedure QUADRO2_31(1);"
check_nums "mode 6 after mode 2 in one transaction: flat" "0.125 12.5 1.25 0.625 13.75 13.125 63.75 63.125" "$db" "select $COLS from QUADRO2 where ID_OBRA = 1 and ITEM = 1;"
check_nums "mode 6 after mode 2 in one transaction: shop" "0.25 25 2.5 1.25 27.5 26.25 147.5 126.25" "$db" "select $COLS from QUADRO2 where ID_OBRA = 1 and ITEM = 2;"

finish
