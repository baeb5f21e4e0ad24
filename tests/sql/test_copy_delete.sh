#!/usr/bin/env bash
# COPIA_OBRA copies a work with all its tables; the program's 13-statement
# delete of a work and 5-statement delete of a unit run under the keys, and
# the keys refuse other orders.
source "$(dirname "$0")/lib.sh"
db="$(newdb copy --sample)"
SRC="$(val "$db" "select ID from OBRAS where CODIGO = 'IPE-01';")"

# adjust some rows by hand so that the copy must carry stored values, not recomputed ones
run "$db" "update QUADRO2 set COLUNA31 = 0.031415, COLUNA37 = 123.45 where ID_OBRA = $SRC and ITEM = 2;
update QUADRO4A set COLUNA47 = 1.23, OBSERVACOES = 'ajuste' where ID_OBRA = $SRC and ITEM = 3;
update RESUMOAREA set VALOR_FRACAO = 77 where ID_OBRA = $SRC and ITEM = 1;
delete from QUADRO6 where ID_OBRA = $SRC and ITEM = 2;" >/dev/null

NEW="$(val "$db" "select ID_NOVO from COPIA_OBRA($SRC, 'Cópia de Residencial Ipê Amarelo', 'IPE-02');")"
check_eq "COPIA_OBRA returns a new ID" "yes" "$([[ "$NEW" =~ ^[0-9]+$ && "$NEW" != "$SRC" ]] && echo yes || echo no)"
check_eq "copy committed and listed by code" "Cópia de Residencial Ipê Amarelo" "$(val "$db" "select OBRA from OBRAS where CODIGO = 'IPE-02';")"

cols_obras="ENDERECO_OBRA, BAIRRO_OBRA, CIDADE_OBRA, CEP_OBRA, UF_OBRA, DESIGNACAO_PROJETO_PADRAO, INCORPORADOR, CNPJ_CPF,
  ENDERECO_INCORPORADOR, PROFISSIONAL, CREA, ART, QUANTIDADE_UNIDADES, PADRAO_ACABAMENTO, NUMERO_PAVIMENTOS, VAGAS_UNIDADE,
  VAGAS_ACESSORIO_UNIDADE, VAGAS_USO_COMUM, AREA_TERRENO, VALOR_TERRENO, DATA_APROVACAO, NUMERO_ALVARA, TIPO_CALCULO"
check_eq "OBRAS columns copied (TIPO_CALCULO kept)" "$(dump "$db" "select $cols_obras from OBRAS where ID = $SRC;")" \
  "$(dump "$db" "select $cols_obras from OBRAS where ID = $NEW;")"
check_eq "TIPO_CALCULO of the copy" "2" "$(val "$db" "select TIPO_CALCULO from OBRAS where ID = $NEW;")"

# every per-work table: same rows (all columns but ID_OBRA), same ITEMs
for t in QUADRO1 QUADRO2 QUADRO3 QUADRO4A QUADRO4ASUBROGADAS QUADRO4B QUADRO4B1 QUADRO5 QUADRO6 QUADRO7 QUADRO8 RESUMOAREA; do
  cols="$(val "$db" "select cast(list(trim(RDB\$FIELD_NAME), ', ') as varchar(4000)) from (select RDB\$FIELD_NAME from RDB\$RELATION_FIELDS
          where RDB\$RELATION_NAME = '$t' and RDB\$FIELD_NAME <> 'ID_OBRA' order by RDB\$FIELD_POSITION);")"
  order=""; [[ "$cols" == *ITEM* ]] && order="order by ITEM"
  [[ $t == QUADRO5 ]] && cols="cast(TEXTO as varchar(8000)) as TEXTO"   # the text, not the blob id
  src_rows="$(dump "$db" "select $cols from $t where ID_OBRA = $SRC $order;")"
  new_rows="$(dump "$db" "select $cols from $t where ID_OBRA = $NEW $order;")"
  n="$(val "$db" "select count(*) from $t where ID_OBRA = $SRC;")"
  check_eq "$t has rows in the source" "yes" "$([[ $n -gt 0 ]] && echo yes || echo no)"
  check_eq "$t copied row by row" "$src_rows" "$new_rows"
done
check_eq "copy keeps the gap in QUADRO6" "1 3 4" "$(val "$db" "select ITEM from QUADRO6 where ID_OBRA = $NEW order by ITEM;" | xargs)"
# in the copy's own transaction, a unit added afterwards still gets its rows
check_eq "unit added after a copy, same transaction, gets its rows" "4" "$(val "$db" "set term ^ ;
execute block returns (N integer) as
declare variable I integer;
begin
  select ID_NOVO from COPIA_OBRA($SRC, 'Outra cópia', 'IPE-03') into :I;
  insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, QUANTIDADE) values (:I, 99, 'Nova', 1);
  N = (select count(*) from QUADRO4A where ID_OBRA = :I and ITEM = 99) + (select count(*) from QUADRO4B where ID_OBRA = :I and ITEM = 99)
    + (select count(*) from QUADRO4B1 where ID_OBRA = :I and ITEM = 99) + (select count(*) from RESUMOAREA where ID_OBRA = :I and ITEM = 99);
  suspend;
end^
set term ; ^")"
# a source unit that lacks a row of IV-B (older data) gets a fresh one in the
# copy, with its designation and quantity; its other rows are copied
run "$db" "delete from QUADRO4B where ID_OBRA = $SRC and ITEM = 5;" >/dev/null
NEW2="$(val "$db" "select ID_NOVO from COPIA_OBRA($SRC, 'Cópia sem linha', 'IPE-04');")"
check_eq "missing IV-B row created in the copy" "$(val "$db" "select UNIDADE, QUANTIDADE from QUADRO2 where ID_OBRA = $SRC and ITEM = 5;")" \
  "$(val "$db" "select UNIDADE, QUANTIDADE from QUADRO4B where ID_OBRA = $NEW2 and ITEM = 5;")"
check_eq "missing IV-B row of the copy starts at zero" "0" "$(val "$db" "select COLUNAF from QUADRO4B where ID_OBRA = $NEW2 and ITEM = 5;" | awk '{print $1+0}')"
check_eq "other rows of that unit copied" "$(dump "$db" "select COLUNA40, COLUNA51 from QUADRO4A where ID_OBRA = $SRC and ITEM = 5;")" \
  "$(dump "$db" "select COLUNA40, COLUNA51 from QUADRO4A where ID_OBRA = $NEW2 and ITEM = 5;")"
check_fails "copy of an unknown work raises" "$db" "select * from COPIA_OBRA(999, 'X', 'X');" "não encontrada"

# --- a unit's 5-statement delete, in the program's order
IT=3
check_ok "unit delete in the program's order" "$db" "delete from RESUMOAREA where ID_OBRA=$NEW and ITEM=$IT;
delete from QUADRO4B1 where ID_OBRA=$NEW and ITEM=$IT;
delete from QUADRO4B where ID_OBRA=$NEW and ITEM=$IT;
delete from QUADRO4A where ID_OBRA=$NEW and ITEM=$IT;
delete from QUADRO2 where ID_OBRA=$NEW and ITEM=$IT;"
for t in QUADRO2 QUADRO4A QUADRO4B QUADRO4B1 RESUMOAREA; do
  check_eq "unit gone from $t" "0" "$(val "$db" "select count(*) from $t where ID_OBRA = $NEW and ITEM = $IT;")"
done
check_eq "other units kept" "5" "$(val "$db" "select count(*) from QUADRO2 where ID_OBRA = $NEW;")"
check_fails "a unit cannot be deleted before its dependent rows" "$db" "delete from QUADRO2 where ID_OBRA=$NEW and ITEM=4;" "FK_.*QUADRO2|FOREIGN KEY"
check_eq "refused unit delete changed nothing" "1" "$(val "$db" "select count(*) from QUADRO2 where ID_OBRA = $NEW and ITEM = 4;")"

# --- a work's 13-statement delete, in the program's order
check_fails "a work cannot be deleted before its tables" "$db" "delete from OBRAS where ID=$NEW;" "FK_.*OBRAS|FOREIGN KEY"
DEL=""
for t in RESUMOAREA QUADRO8 QUADRO7 QUADRO6 QUADRO5 QUADRO4B1 QUADRO4B QUADRO4ASUBROGADAS QUADRO4A QUADRO3 QUADRO2 QUADRO1; do
  DEL+="delete from $t where ID_OBRA=$NEW;"$'\n'
done
DEL+="delete from OBRAS where ID=$NEW;"
check_ok "work delete in the program's order" "$db" "$DEL"
for t in QUADRO1 QUADRO2 QUADRO3 QUADRO4A QUADRO4ASUBROGADAS QUADRO4B QUADRO4B1 QUADRO5 QUADRO6 QUADRO7 QUADRO8 RESUMOAREA; do
  check_eq "work gone from $t" "0" "$(val "$db" "select count(*) from $t where ID_OBRA = $NEW;")"
  check_eq "source kept in $t" "yes" "$([[ $(val "$db" "select count(*) from $t where ID_OBRA = $SRC;") -gt 0 ]] && echo yes || echo no)"
done
check_eq "work row gone" "0" "$(val "$db" "select count(*) from OBRAS where ID = $NEW;")"

# a failure in the 10th statement leaves all thirteen tables unchanged
# (isql stops at the error and the uncommitted deletes are rolled back)
before="$(dump "$db" "select (select count(*) from QUADRO2 where ID_OBRA = $SRC), (select count(*) from RESUMOAREA where ID_OBRA = $SRC), (select count(*) from QUADRO8 where ID_OBRA = $SRC) from RDB\$DATABASE;")"
BAD="set autoddl off;"$'\n'
for t in RESUMOAREA QUADRO8 QUADRO7 QUADRO6 QUADRO5 QUADRO4B1 QUADRO4B QUADRO4ASUBROGADAS; do BAD+="delete from $t where ID_OBRA=$SRC;"$'\n'; done
BAD+="delete from QUADRO2 where ID_OBRA=$SRC;"
check_fails "delete out of order refused" "$db" "$BAD" "FOREIGN KEY|FK_"
check_eq "refused delete left the work whole" "$before" "$(dump "$db" "select (select count(*) from QUADRO2 where ID_OBRA = $SRC), (select count(*) from RESUMOAREA where ID_OBRA = $SRC), (select count(*) from QUADRO8 where ID_OBRA = $SRC) from RDB\$DATABASE;")"

finish
