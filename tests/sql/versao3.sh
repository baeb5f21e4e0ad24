# A database of schema version 3, for the upgrade tests: a new sample database with what
# versions 4 to 7 changed taken back: no RESERVA in the per-unit tables, their second
# foreign key to OBRAS, no QDX_VALOR_EXCEDE_UNIDADE, no SELOS_CALCULO, and the procedures
# the scripts make again left as bare headers (they name RESERVA). Source it after lib.sh.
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

# back_to_v3 DB: takes a new sample database back to version 3 (a check of its own)
back_to_v3() {
  local v3 t
  v3="set term ^ ;
$(headers "$1" "${REMADE[@]}")
set term ; ^
commit;
drop procedure QDX_VALOR_EXCEDE_UNIDADE;
drop table SELOS_CALCULO;"
  for t in "${PER_UNIT[@]}"; do v3+=$'\n'"alter table $t drop RESERVA;"; done
  for t in QUADRO4A QUADRO4B QUADRO4B1 RESUMOAREA; do
    v3+=$'\n'"alter table $t add constraint FK_${t}_OBRAS foreign key (ID_OBRA) references OBRAS (ID);"
  done
  v3+=$'\n'"update QDX_VERSAO set VERSAO = 3;"
  check_ok "the sample taken back to version 3" "$1" "$v3"
}
