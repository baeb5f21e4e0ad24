#!/usr/bin/env bash
# Values that are never valid are refused by the database, and a computed value
# that does not fit NUMERIC(18,4) raises an error instead of wrapping around.
source "$(dirname "$0")/lib.sh"
db="$(newdb limits)"
run "$db" "insert into OBRAS (CODIGO, OBRA) values ('L', 'Limites');
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA12, QUANTIDADE) values (1, 1, 'P', 10, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 1, 'A', 100, 2);" >/dev/null

# statement | constraint that refuses it
while IFS='|' read -r sql constraint; do
  check_fails "refused: $sql" "$db" "$sql" "$constraint"
done <<'CASES'
update QUADRO1 set COLUNA2 = -0.01 where ID_OBRA = 1 and ITEM = 1;|CK_QUADRO1_AREAS_NAO_NEGATIVAS
update QUADRO1 set COLUNA14 = -5 where ID_OBRA = 1 and ITEM = 1;|CK_QUADRO1_AREAS_NAO_NEGATIVAS
update QUADRO1 set QUANTIDADE = 0 where ID_OBRA = 1 and ITEM = 1;|CK_QUADRO1_QUANTIDADE_MINIMA_1
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, QUANTIDADE) values (1, 2, 'X', -1);|CK_QUADRO1_QUANTIDADE_MINIMA_1
update QUADRO2 set COLUNA26 = -1 where ID_OBRA = 1 and ITEM = 1;|CK_QUADRO2_AREAS_NAO_NEGATIVAS
update QUADRO2 set QUANTIDADE = 0 where ID_OBRA = 1 and ITEM = 1;|CK_QUADRO2_QUANTIDADE_MINIMA_1
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 2, 'B', -10, 1);|CK_QUADRO2_AREAS_NAO_NEGATIVAS
update QUADRO3 set AREA = -1 where ID_OBRA = 1;|CK_QUADRO3_AREA_NAO_NEGATIVA
update QUADRO4A set COLUNA51 = 0.5 where ID_OBRA = 1 and ITEM = 1;|CK_QUADRO4A_COLUNA51_INTEIRA
update QUADRO4A set COLUNA51 = -1 where ID_OBRA = 1 and ITEM = 1;|CK_QUADRO4A_COLUNA51_INTEIRA
CASES
check_ok "whole units given in payment accepted" "$db" "update QUADRO4A set COLUNA51 = 1 where ID_OBRA = 1 and ITEM = 1;"
check_ok "a fractional quantity of units accepted" "$db" "update QUADRO2 set QUANTIDADE = 1.5 where ID_OBRA = 1 and ITEM = 1;"
run "$db" "update QUADRO2 set QUANTIDADE = 1 where ID_OBRA = 1 and ITEM = 1;
update QUADRO4A set COLUNA51 = 0 where ID_OBRA = 1 and ITEM = 1;" >/dev/null

check_ok "Quadro II calculated" "$db" "execute procedure QUADRO2_31(1);"
# a value past the limit is refused naming the unit, in the program's own sentence (the
# values of 922 337 203 685 477,58 and beyond were wrapped into negative ones by a plain cast)
EXCEDE="QDX_VALOR_EXCEDE|Valor calculado grande demais para ser gravado \\(limite 922\\.337\\.203\\.685\\.477\\) na unidade A: verifique os valores digitados\\."
UNIDADE_A="na unidade A: verifique os valores digitados"
# past_limit DESC TABLE SQL: in modes "6" and "2" the statements fail naming unit A and
# leave TABLE as it was
past_limit() {
  local before m
  before="$(dump "$db" "select * from $2;")"
  for m in 6 2; do
    check_fails "$1 (mode $m) names the unit" "$db" "update OBRAS set TIPO_CALCULO = '$m' where ID = 1; $3" "$UNIDADE_A"
    check_eq "$1 (mode $m) leaves $2 as it was" "$before" "$(dump "$db" "select * from $2;")"
  done
}
# one unit bears the whole cost
check_ok "limit TOTALQ3 stored" "$db" "update QUADRO3 set TOTALQ3 = 922337203685477.5807 where ID_OBRA = 1;"
past_limit "IV-A past the limit" QUADRO4A "execute procedure QUADRO4_CALC(1);"
check_fails "IV-A past the limit: the exception and its sentence" "$db" "execute procedure QUADRO4_CALC(1);" "$EXCEDE"
# just under the limit: calculated, never negative
check_ok "large TOTALQ3 within the limit" "$db" "update QUADRO3 set TOTALQ3 = 900000000000000 where ID_OBRA = 1; execute procedure QUADRO4_CALC(1);"
check_nums "IV-A within the limit" "900000000000000 900000000000000" "$db" "select COLUNA41, COLUNA46 from QUADRO4A where ID_OBRA = 1;" 1e-2
run "$db" "update OBRAS set TIPO_CALCULO = '2' where ID = 1;" >/dev/null
check_ok "large TOTALQ3 within the limit, mode 2" "$db" "execute procedure QUADRO4_CALC(1);"
check_nums "IV-A within the limit, mode 2" "900000000000000 900000000000000" "$db" "select COLUNA41, COLUNA46 from QUADRO4A where ID_OBRA = 1;" 1e-2
run "$db" "update OBRAS set TIPO_CALCULO = null where ID = 1;" >/dev/null
# the land value of the area summary goes through the same check
check_ok "limit land value stored" "$db" "update OBRAS set VALOR_TERRENO = 922337203685477 where ID = 1;
execute procedure RESUMOAREA_REFAZ(1);"
check_nums "summary at the limit, not wrapped" "922337203685477" "$db" "select VALOR_FRACAO from RESUMOAREA where ID_OBRA = 1;" 1
# past it: a coefficient of 2 typed over Quadro II's and a lot of 500 000 000 000 000 m2
run "$db" "update QUADRO2 set COLUNA31 = 2 where ID_OBRA = 1; update OBRAS set AREA_TERRENO = 500000000000000 where ID = 1;" >/dev/null
past_limit "summary REFAZ past the limit" RESUMOAREA "execute procedure RESUMOAREA_REFAZ(1);"
past_limit "IV-B-1 REFAZ past the limit" QUADRO4B1 "execute procedure QUADRO4B1_REFAZ(1);"
# CALC divides by the sum of the coefficients: a negative one typed for the other unit
# makes the sum a millionth, and unit A's share a million times the land
run "$db" "update OBRAS set AREA_TERRENO = 1000, VALOR_TERRENO = 1000 where ID = 1;
update QUADRO2 set COLUNA31 = 0.5 where ID_OBRA = 1;
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 2, 'B', 100, 1);
execute procedure QUADRO4B1_REFAZ(1); execute procedure RESUMOAREA_REFAZ(1);
update QUADRO4B1 set COLUNAJ = iif(ITEM = 1, 1, -0.999999) where ID_OBRA = 1;
update RESUMOAREA set FRACAO_SOLO = iif(ITEM = 1, 1, -0.999999) where ID_OBRA = 1;
update OBRAS set AREA_TERRENO = 1000000000, VALOR_TERRENO = 1000000000 where ID = 1;" >/dev/null
past_limit "summary CALC past the limit" RESUMOAREA "execute procedure RESUMOAREA_CALC(1);"
past_limit "IV-B-1 CALC past the limit" QUADRO4B1 "execute procedure QUADRO4B1_CALC(1);"
finish
