#!/usr/bin/env bash
# Mode "2" of Quadros IV-B, IV-B-1 and the area summary: every column the sheets add up is
# stored at its printed places and the rows add up to the printed totals (the coefficients
# to 1.000000, the land to the lot, the values to the land's value, the areas to Quadro
# II's); identical units keep identical figures unless no whole group can take the residue;
# a second press writes nothing. Modes "6" and "N" store the plain definitions, as before.
source "$(dirname "$0")/lib.sh"

REFAZ="execute procedure QUADRO4B_REFAZ(1); execute procedure QUADRO4B1_REFAZ(1); execute procedure RESUMOAREA_REFAZ(1);"
CALC="execute procedure QUADRO4B_CALC(1); execute procedure QUADRO4B1_CALC(1); execute procedure RESUMOAREA_CALC(1);"

# printed TABLE "COLUMN:PLACES ...": each column's total as the reports add it (weighted by
# QUANTIDADE, cast to its places), one per line
printed() {
  local db="$1" t="$2" c sel=""
  for c in $3; do sel+="${sel:+, }cast(sum(${c%%:*} * QUANTIDADE) as numeric(18,${c##*:}))"; done
  val "$db" "select $sel from $t where ID_OBRA = 1;"
}
# the columns of each sheet and their places
C4B="COLUNAB:2 COLUNAC:2 COLUNAD:2 COLUNAE:2 COLUNAF:2 COLUNAG:6"
C4B1="COLUNAB:2 COLUNAC:2 COLUNAD:2 COLUNAE:2 COLUNAF:2 COLUNAG:2 COLUNAH:2 COLUNAI:2 COLUNAJ:6"
CRA="AREA_PRIVATIVA:2 AREA_COMUM:2 AREA_TOTAL:2 FRACAO_SOLO:6 VALOR_FRACAO:2 PERCENTUAL_SOLO:6"

# as_printed DESC DB: every summed column at its places, and the rows' identities
as_printed() {
  local d="$1" db="$2"
  check_eq "$d: IV-B at its places, D = B + C, F = D + E" "0" "$(val "$db" "select count(*) from QUADRO4B where ID_OBRA = 1
    and (COLUNAB <> round(COLUNAB, 2) or COLUNAC <> round(COLUNAC, 2) or COLUNAE <> round(COLUNAE, 2)
         or COLUNAD <> COLUNAB + COLUNAC or COLUNAF <> COLUNAD + COLUNAE
         or abs(COLUNAG * 1e6 - round(COLUNAG * 1e6)) > 1e-6);")"
  check_eq "$d: IV-B-1 at its places, D = B + C, F = D + E, I = G + H" "0" "$(val "$db" "select count(*) from QUADRO4B1 where ID_OBRA = 1
    and (COLUNAB <> round(COLUNAB, 2) or COLUNAC <> round(COLUNAC, 2) or COLUNAE <> round(COLUNAE, 2)
         or COLUNAG <> round(COLUNAG, 2) or COLUNAH <> round(COLUNAH, 2)
         or COLUNAD <> COLUNAB + COLUNAC or COLUNAF <> COLUNAD + COLUNAE or COLUNAI <> COLUNAG + COLUNAH
         or abs(COLUNAJ * 1e6 - round(COLUNAJ * 1e6)) > 1e-6);")"
  check_eq "$d: summary at its places, total = private + common" "0" "$(val "$db" "select count(*) from RESUMOAREA where ID_OBRA = 1
    and (AREA_PRIVATIVA <> round(AREA_PRIVATIVA, 2) or AREA_COMUM <> round(AREA_COMUM, 2)
         or AREA_TOTAL <> AREA_PRIVATIVA + AREA_COMUM or VALOR_FRACAO <> round(VALOR_FRACAO, 2)
         or abs(FRACAO_SOLO * 1e6 - round(FRACAO_SOLO * 1e6)) > 1e-6
         or abs(PERCENTUAL_SOLO * 1e6 - round(PERCENTUAL_SOLO * 1e6)) > 1e-5);")"
}

# adds_up DESC DB LOT VALUE "EXCLUSIVE": the totals the registry checks (exclusive land G
# of IV-B-1 as typed, at 2 places)
adds_up() {
  local d="$1" db="$2" lote="$3" valor="$4" excl="$5" q2
  q2="$(printed "$db" QUADRO2 "COLUNA20:2 COLUNA21:2")
$(val "$db" "select cast(sum((COLUNA28 + COLUNA35) * QUANTIDADE) as numeric(18,2)) from QUADRO2 where ID_OBRA = 1;")"
  local -a b b1 ra q
  mapfile -t b < <(printed "$db" QUADRO4B "$C4B")
  mapfile -t b1 < <(printed "$db" QUADRO4B1 "$C4B1")
  mapfile -t ra < <(printed "$db" RESUMOAREA "$CRA")
  mapfile -t q <<<"$q2"
  check_eq "$d: IV-B B, C, E = Quadro II's 20, 21, 28 + 35" "${q[*]}" "${b[0]} ${b[1]} ${b[3]}"
  check_eq "$d: IV-B D = B + C, F = D + E" "$(awk -v b="${b[0]}" -v c="${b[1]}" -v e="${b[3]}" 'BEGIN { printf "%.2f %.2f", b + c, b + c + e }')" "${b[2]} ${b[4]}"
  check_eq "$d: IV-B G adds up to 1" "1.000000" "${b[5]}"
  check_eq "$d: IV-B-1 B to F = IV-B's" "${b[*]:0:5}" "${b1[*]:0:5}"
  check_eq "$d: IV-B-1 G, H, I: exclusive, the rest of the lot, the lot" \
    "$excl $(awk -v l="$lote" -v g="$excl" 'BEGIN { printf "%.2f %.2f", l - g, l }') 1.000000" "${b1[*]:5:4}"
  check_eq "$d: summary areas = IV-B's D, E, F" "${b[*]:2:3}" "${ra[*]:0:3}"
  check_eq "$d: summary fraction, value, land" "1.000000 $valor $(awk -v l="$lote" 'BEGIN { printf "%.6f", l }')" \
    "${ra[*]:3:3}"
}

# --- nine identical flats on a lot of 400 m2 worth 1 234 567,89 (neither divides by nine)
nine="$(newdb nine)"
sql="insert into OBRAS (CODIGO, OBRA, AREA_TERRENO, VALOR_TERRENO) values ('N', 'Nove', 400, 1234567.89);
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA12, COLUNA13, COLUNA14, QUANTIDADE) values (1, 1, 'Tipo', 600, 100, 10, 5, 1);"
for i in 1 2 3 4 5 6 7 8 9; do
  sql+=$'\n'"insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA26, QUANTIDADE) values (1, $i, 'Apto 10$i', 66.67, 4.44, 12.5, 1);"
done
run "$nine" "$sql
execute procedure QUADRO2_31_2COL(1);
update OBRAS set TIPO_CALCULO = '2' where ID = 1;" >/dev/null
check_ok "nine flats: REFAZ in mode 2" "$nine" "$REFAZ"
as_printed "nine flats, REFAZ" "$nine"
adds_up "nine flats, REFAZ" "$nine" 400 1234567.89 0.00
# the ninth of 1,000000 and of 400 m2: one flat carries the millionth Quadro II gave it,
# four the cent; the shares are as close to the exact ones as the total allows
check_eq "nine flats: one coefficient of 0,111112, eight of 0,111111" "0.111111 8
0.111112 1" "$(val "$nine" "select cast(COLUNAJ as numeric(18,6)), count(*) from QUADRO4B1 where ID_OBRA = 1 group by 1 order by 1;" | paste -d' ' - -)"
check_eq "nine flats: land of 44,44 five times and of 44,45 four times" "44.4400 5
44.4500 4" "$(val "$nine" "select COLUNAH, count(*) from QUADRO4B1 where ID_OBRA = 1 group by 1 order by 1;" | paste -d' ' - -)"
check_eq "nine flats: the typed areas need no residue, all nine alike" "1 1" "$(val "$nine" "select count(distinct COLUNAB), count(distinct COLUNAC) from QUADRO4B1 where ID_OBRA = 1;" | xargs)"
check_ok "nine flats: CALC in mode 2" "$nine" "$CALC"
as_printed "nine flats, CALC" "$nine"
adds_up "nine flats, CALC" "$nine" 400 1234567.89 0.00
# a second press writes no row again
for proc in QUADRO4B_CALC QUADRO4B1_CALC RESUMOAREA_CALC QUADRO4B_REFAZ QUADRO4B1_REFAZ RESUMOAREA_REFAZ; do
  t="$(case $proc in QUADRO4B_*) echo QUADRO4B;; QUADRO4B1_*) echo QUADRO4B1;; *) echo RESUMOAREA;; esac)"
  run "$nine" "execute procedure $proc(1);" >/dev/null
  before="$(dump "$nine" "select ITEM, RDB\$RECORD_VERSION from $t where ID_OBRA = 1 order by ITEM;")"
  run "$nine" "execute procedure $proc(1);" >/dev/null
  check_eq "nine flats: $proc again in mode 2 leaves the rows alone" "$before" \
    "$(dump "$nine" "select ITEM, RDB\$RECORD_VERSION from $t where ID_OBRA = 1 order by ITEM;")"
done

# --- twins: two identical flats (a quarter each) and a shop (half) on 100,024 m2 worth the
# same: each flat's land is 25,006 and the shop's 50,012; the cent the total lacks goes to
# the shop, not to one of the twins (whose remainder is larger but who could not both take it)
twins="$(newdb twins)"
run "$twins" "insert into OBRAS (CODIGO, OBRA, AREA_TERRENO, VALOR_TERRENO, TIPO_CALCULO) values ('G', 'Gêmeos', 100.024, 100.024, '2');
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, QUANTIDADE) values (1, 1, 'Térreo', 200, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 1, 'Apto 1', 50, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 2, 'Apto 2', 50, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (1, 3, 'Loja', 100, 1);
execute procedure QUADRO2_31_2COL(1);
$REFAZ" >/dev/null
check_eq "twins: land of the flats alike, the cent on the shop" "25.0000 25.0000 50.0200" "$(val "$twins" "select COLUNAH from QUADRO4B1 where ID_OBRA = 1 order by ITEM;" | xargs)"
check_eq "twins: value of the flats alike, the cent on the shop" "25.0000 25.0000 50.0200" "$(val "$twins" "select VALOR_FRACAO from RESUMOAREA where ID_OBRA = 1 order by ITEM;" | xargs)"
adds_up "twins" "$twins" 100.024 100.02 0.00

# --- a mixed building: rows of several identical units, areas typed with three places,
# exclusive land for the shops, a lot and a value with odd cents
mixed="$(newdb mixed)"
run "$mixed" "insert into OBRAS (CODIGO, OBRA, AREA_TERRENO, VALOR_TERRENO) values ('M', 'Misto', 987.65, 2500000.01);
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA12, COLUNA13, COLUNA14, QUANTIDADE) values (1, 1, 'Térreo', 300, 211.13, 95, 28.5, 1);
insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA12, COLUNA13, COLUNA14, QUANTIDADE) values (1, 2, 'Tipo', 310, 41.03, 3.07, 1.53, 7);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA26, COLUNA27, QUANTIDADE) values (1, 1, 'Loja A', 85.405, 0, 0, 0, 0, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA26, COLUNA27, QUANTIDADE) values (1, 2, 'Loja B', 72.6, 0, 0, 0, 0, 1);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA26, COLUNA27, QUANTIDADE) values (1, 3, 'Tipo A', 71.13, 3.31, 1.65, 11.5, 5.75, 7);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA26, COLUNA27, QUANTIDADE) values (1, 4, 'Tipo B', 63.07, 2.995, 1.49, 11.5, 5.75, 14);
insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA26, COLUNA27, QUANTIDADE) values (1, 5, 'Cobertura', 133.33, 41.17, 12.35, 23, 11.5, 1);
execute procedure QUADRO2_31_2COL(1);
update OBRAS set TIPO_CALCULO = '2' where ID = 1;
$REFAZ
update QUADRO4B1 set COLUNAG = 17.505 where ID_OBRA = 1 and ITEM in (1, 2);
$CALC" >/dev/null
as_printed "mixed building" "$mixed"
adds_up "mixed building" "$mixed" 987.65 2500000.01 35.01
# the rows of 7 and 14 units take a cent only while it fits (a cent on a row of 14 units
# is 14 cents of the total): the rows of one unit take the rest, a few cents at most
check_eq "mixed building: land within a cent of its exact share on the rows of many units, within 3 on all" "0 0" \
  "$(val "$mixed" "select count(iif(QUANTIDADE > 1 and abs(COLUNAH - COLUNAJ * (987.65 - 35.01)) >= 0.01, 1, null)),
    count(iif(abs(COLUNAH - COLUNAJ * (987.65 - 35.01)) >= 0.03, 1, null)) from QUADRO4B1 where ID_OBRA = 1;" | xargs)"

# --- modes 6 and N keep the plain definitions (what these procedures stored before mode
# "2" rounded them), on the sample work: REFAZ copies Quadro II, CALC divides by the sum
for m in 6 N; do
  db="$(newdb "sample_$m" --sample)"
  ID="$(val "$db" "select ID from OBRAS where CODIGO = 'IPE-01';")"
  run "$db" "update OBRAS set TIPO_CALCULO = '$m' where ID = $ID;
execute procedure $(case $m in 6) echo QUADRO2_31;; N) echo QUADRO2_31_NORMAL;; esac)($ID);
execute procedure QUADRO4B_REFAZ($ID); execute procedure QUADRO4B1_REFAZ($ID); execute procedure RESUMOAREA_REFAZ($ID);" >/dev/null
  check_eq "mode $m: REFAZ stores Quadro II's values as they are" "0" "$(val "$db" "select count(*) from QUADRO2 q
    join QUADRO4B b on b.ID_OBRA = q.ID_OBRA and b.ITEM = q.ITEM
    join QUADRO4B1 b1 on b1.ID_OBRA = q.ID_OBRA and b1.ITEM = q.ITEM
    join RESUMOAREA r on r.ID_OBRA = q.ID_OBRA and r.ITEM = q.ITEM
    join OBRAS o on o.ID = q.ID_OBRA
   where q.ID_OBRA = $ID
     and (b.COLUNAB is distinct from q.COLUNA20 or b.COLUNAD is distinct from q.COLUNA23
          or b.COLUNAE is distinct from q.COLUNA28 + q.COLUNA35 or b.COLUNAF is distinct from q.COLUNA37
          or b.COLUNAG is distinct from q.COLUNA31 or b1.COLUNAJ is distinct from q.COLUNA31
          or b1.COLUNAH is distinct from cast(q.COLUNA31 * o.AREA_TERRENO as numeric(18,4))
          or b1.COLUNAI is distinct from b1.COLUNAH
          or r.FRACAO_SOLO is distinct from q.COLUNA31
          or r.VALOR_FRACAO is distinct from cast(q.COLUNA31 * o.VALOR_TERRENO as numeric(18,4))
          or r.PERCENTUAL_SOLO is distinct from q.COLUNA31 * o.AREA_TERRENO);")"
  run "$db" "update QUADRO4B1 set COLUNAG = 35 where ID_OBRA = $ID and ITEM in (1, 2);
execute procedure QUADRO4B_CALC($ID); execute procedure QUADRO4B1_CALC($ID); execute procedure RESUMOAREA_CALC($ID);" >/dev/null
  # the divisor as QDX_COEFICIENTE takes it: the sum of the coefficients, or 1 when that
  # sum misses 1 only by the doubles' rounding
  check_eq "mode $m: CALC divides the coefficients by their sum and shares the land by them" "0" "$(val "$db" "select count(*)
    from QUADRO4B1 b1
    join RESUMOAREA r on r.ID_OBRA = b1.ID_OBRA and r.ITEM = b1.ITEM
    join QUADRO2 q on q.ID_OBRA = b1.ID_OBRA and q.ITEM = b1.ITEM
    join OBRAS o on o.ID = b1.ID_OBRA
    cross join (select iif(abs(s - 1) <= n * 1e-15, 1, s) as DIV from (select sum(COLUNA31 * QUANTIDADE) as s, count(*) as n from QUADRO2 where ID_OBRA = $ID)) d
   where b1.ID_OBRA = $ID
     and (b1.COLUNAJ is distinct from q.COLUNA31 / d.DIV
          or b1.COLUNAH is distinct from cast(q.COLUNA31 / d.DIV * (o.AREA_TERRENO - 70) as numeric(18,4))
          or b1.COLUNAI is distinct from b1.COLUNAG + b1.COLUNAH
          or r.FRACAO_SOLO is distinct from q.COLUNA31 / d.DIV
          or r.VALOR_FRACAO is distinct from cast(q.COLUNA31 / d.DIV * o.VALOR_TERRENO as numeric(18,4)));")"
done

finish
