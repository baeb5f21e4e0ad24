#!/usr/bin/env bash
# The sample work loaded by create-database --sample is complete and adds up.
source "$(dirname "$0")/lib.sh"
db="$(newdb sample --sample)"
ID="$(val "$db" "select ID from OBRAS where CODIGO = 'IPE-01';")"
W="where ID_OBRA = $ID"

check_eq "sample calculated in mode 2" "2" "$(val "$db" "select TIPO_CALCULO from OBRAS where ID = $ID;")"
# table | minimum rows
while IFS='|' read -r t n; do
  c="$(val "$db" "select count(*) from $t $W;")"
  check_eq "$t has at least $n rows" "yes" "$([[ $c -ge $n ]] && echo yes || echo no)"
done <<'CASES'
QUADRO1|5
QUADRO2|6
QUADRO3|1
QUADRO4A|6
QUADRO4ASUBROGADAS|1
QUADRO4B|6
QUADRO4B1|6
QUADRO5|1
QUADRO6|3
QUADRO7|3
QUADRO8|3
RESUMOAREA|6
CASES
check_eq "repeated floors" "yes" "$([[ $(val "$db" "select count(*) from QUADRO1 $W and QUANTIDADE > 1;") -ge 1 ]] && echo yes || echo no)"
check_eq "two unit types with QUANTIDADE above 1" "yes" "$([[ $(val "$db" "select count(*) from QUADRO2 $W and QUANTIDADE > 1;") -ge 2 ]] && echo yes || echo no)"
check_eq "sub-rogated units" "yes" "$([[ $(val "$db" "select count(*) from QUADRO4A $W and COLUNA51 > 0;") -ge 1 ]] && echo yes || echo no)"
check_eq "Quadro V written" "yes" "$([[ $(val "$db" "select char_length(TEXTO) from QUADRO5 $W;") -gt 100 ]] && echo yes || echo no)"

# TOTALQ3 = CUB x T18 + the 24 items, T18 rounded to 2 places
check_eq "TOTALQ3 as the program computes it" "0" "$(val "$db" "select cast(TOTALQ3 - (CUB * (select cast(sum(COLUNA18*QUANTIDADE) as numeric(18,2)) from QUADRO1 $W)
  + FUNDACOES + ELEVADORES + FOGOES + AQUECEDORES + BOMBASRECALQUE + INCINERACAO + ARCONDICIONADO + CALEFACAO + VENTILACAO + OUTROS1
  + PLAYGROUND + URBANIZACAO + RECREACAO + AJARDINAMENTO + INSTALACAOCONDOMINIO + OUTROS2 + OUTROSSERVICOS + IMPOSTOS
  + PROJETOARQUITETONICO + PROJETOESTRUTURAL + PROJETOINSTALACOES + PROJETOSESPECIAIS + RENUMCONSTRUTOR + RENUMINCORPORADOR) as integer) from QUADRO3 $W;")"

# the printed totals add up (mode 2)
check_eq "QII: coefficient total" "1.000000" "$(val "$db" "select cast(sum(COLUNA31*quantidade) as numeric(18,6)) from QUADRO2 $W;")"
for n in 32:12 33:13 34:14 35:15 36:16; do
  a="${n%%:*}"; b="${n##*:}"
  check_eq "QII total of $a = QI total of $b" "$(val "$db" "select cast(sum(COLUNA$b*quantidade) as numeric(18,2)) from QUADRO1 $W;")" \
    "$(val "$db" "select cast(sum(COLUNA$a*quantidade) as numeric(18,2)) from QUADRO2 $W;")"
done
check_eq "IV-A: total of 46 = TOTALQ3" "$(val "$db" "select cast(TOTALQ3 as numeric(18,2)) from QUADRO3 $W;")" "$(val "$db" "select cast(sum(COLUNA46*COLUNA52) as numeric(18,2)) from QUADRO4A $W;")"
check_eq "IV-A: total of 44 = 1" "1.000000" "$(val "$db" "select cast(sum(COLUNA44*COLUNA52) as numeric(18,6)) from QUADRO4A $W;")"
check_eq "IV-B: total of G = 1" "1.000000" "$(val "$db" "select cast(sum(COLUNAG*QUANTIDADE) as numeric(18,6)) from QUADRO4B $W;")"
check_num "IV-B-1: land total = lot" "$(val "$db" "select AREA_TERRENO from OBRAS where ID = $ID;")" "$(val "$db" "select sum(COLUNAI*QUANTIDADE) from QUADRO4B1 $W;")" 0.01
check_eq "summary: fraction total = 1" "1.000000" "$(val "$db" "select cast(sum(FRACAO_SOLO*quantidade) as numeric(18,6)) from RESUMOAREA $W;")"
check_num "summary: value total = land value" "$(val "$db" "select VALOR_TERRENO from OBRAS where ID = $ID;")" "$(val "$db" "select sum(VALOR_FRACAO*QUANTIDADE) from RESUMOAREA $W;")" 0.01

finish
