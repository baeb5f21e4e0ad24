#!/usr/bin/env bash
# Rows keep their place: the units typed before any calculation (5 000, the benchmarks'
# work) and their rows of Quadros IV-A, IV-B, IV-B-1 and the area summary are stored wide
# enough for the values the calculations write, so that after every calculation, Refaz and
# mode change no row is split across two pages (fbstat -r: no fragments).  A split row
# costs several synchronous page writes at each later write of it.
source "$(dirname "$0")/lib.sh"
TABLES=(QUADRO2 QUADRO4A QUADRO4B QUADRO4B1 RESUMOAREA)

# fragments TABLE: the record fragments fbstat counts in the table
fragments() {
  fbstat -r -t "$1" "$db" 2>&1 | awk -F'total fragments: ' '/total fragments/ { split($2, a, ","); print a[1] + 0; exit }'
}

db="$(newdb storage)"
isql-fb -q -bail -user SYSDBA -i "$QDX_ROOT/bench/sql/obra-bench.sql" "$db" </dev/null >/dev/null || { echo "FATAL: work not built" >&2; exit 1; }
check_eq "5 000 units" "5000" "$(val "$db" "select count(*) from QUADRO2 where ID_OBRA = 1;")"

for step in "QUADRO2_31" "QUADRO2_31_NORMAL" "QUADRO2_31_2COL" \
            "QUADRO4_CALC" "QUADRO4B_REFAZ" "QUADRO4B_CALC" "QUADRO4B1_REFAZ" "QUADRO4B1_CALC" \
            "RESUMOAREA_REFAZ" "RESUMOAREA_CALC"; do
  check_ok "$step" "$db" "execute procedure $step(1);"
done
# the work's mode "2" rounds IV-A, IV-B, IV-B-1 and the summary as they print
check_ok "mode 2" "$db" "update OBRAS set TIPO_CALCULO = '2' where ID = 1;"
for step in "QUADRO4_CALC" "QUADRO4B_REFAZ" "QUADRO4B_CALC" "QUADRO4B1_REFAZ" "QUADRO4B1_CALC" \
            "RESUMOAREA_REFAZ" "RESUMOAREA_CALC"; do
  check_ok "$step in mode 2" "$db" "execute procedure $step(1);"
done
check_eq "every calculated row emptied its room" "0 0 0 0 0" \
  "$(for t in "${TABLES[@]}"; do val "$db" "select count(RESERVA) from $t where ID_OBRA = 1;"; done | paste -sd' ')"
check_eq "no row split across pages" "0 0 0 0 0" \
  "$(for t in "${TABLES[@]}"; do fragments "$t"; done | paste -sd' ')"

# a copy of the calculated work is stored as tightly as the work itself
check_ok "copy" "$db" "select ID_NOVO from COPIA_OBRA(1, 'Cópia', 'COPIA');"
check_eq "the copy takes no room it will not use" "0 0 0 0 0" \
  "$(for t in "${TABLES[@]}"; do val "$db" "select count(RESERVA) from $t where ID_OBRA = (select ID from OBRAS where CODIGO = 'COPIA');"; done | paste -sd' ')"
finish
