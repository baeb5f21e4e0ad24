#!/usr/bin/env bash
# The check before filing on the benchmarks' work (bench/sql/obra-bench.sql) at 20,000 units
# (or UNITS), every sheet calculated in mode "2": qdx-pdf --conferencia, the time of the first
# check (which runs the calculations no seal covers, and seals them), then the best time of
# the next 3 and their peak memory. Goal: within 1 s at 20,000 units.
#
#   bench/conferencia/bench.sh PATH/TO/qdx-pdf [UNITS]
set -euo pipefail

qdxpdf=${1:?uso: bench.sh CAMINHO/qdx-pdf [UNIDADES]}
unidades=${2:-20000}
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/qdx-bench-conferencia.XXXXXX)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/qdx-firebird-$(id -u)}"
mkdir -p -m 700 "$FIREBIRD_LOCK"

echo "== Banco com uma obra de $unidades unidades, todos os quadros calculados no modo 2"
"$top/scripts/create-database" "$work/QDX.FDB" >/dev/null
{
  echo "select rdb\$set_context('USER_SESSION', 'QDX_PAVIMENTOS', $(((unidades + 24) / 25))) from RDB\$DATABASE;"
  cat "$top/bench/sql/obra-bench.sql"
  cat <<'SQL'
update OBRAS set TIPO_CALCULO = '2' where ID = 1;
update QUADRO3 set CUB = 2187.63, DATA = '2024-03-01' where ID_OBRA = 1;
update QUADRO5 set TEXTO = 'Informações gerais da obra de teste.' where ID_OBRA = 1;
commit;
execute procedure QUADRO2_31_2COL(1);
execute procedure QUADRO4_CALC(1);
execute procedure QUADRO4B_REFAZ(1);
execute procedure QUADRO4B_CALC(1);
execute procedure QUADRO4B1_REFAZ(1);
execute procedure QUADRO4B1_CALC(1);
execute procedure RESUMOAREA_REFAZ(1);
execute procedure RESUMOAREA_CALC(1);
commit;
SQL
} | isql-fb -q -bail -user SYSDBA "$work/QDX.FDB" >/dev/null

echo "== qdx-pdf --conferencia"
# The first check runs every calculation that no seal covers, and seals those it finds
# current; the next ones skip them.
/usr/bin/time -o "$work/tempo" -f '%e %M' "$qdxpdf" --banco "$work/QDX.FDB" --id 1 --conferencia >"$work/saida.txt" || true
read -r t kib < <(tail -n 1 "$work/tempo")
echo "   primeira (sela): ${t} s, $((kib / 1024)) MiB"
melhor="" memoria=0
for n in 1 2 3; do
  /usr/bin/time -o "$work/tempo" -f '%e %M' "$qdxpdf" --banco "$work/QDX.FDB" --id 1 --conferencia >/dev/null || true
  read -r t kib < <(tail -n 1 "$work/tempo")
  echo "   execução $n: ${t} s, $((kib / 1024)) MiB"
  if [[ -z "$melhor" ]] || awk -v a="$t" -v b="$melhor" 'BEGIN { exit !(a < b) }'; then melhor=$t; fi
  ((kib > memoria)) && memoria=$kib
done
grep -E "^(FALHA|AVISO)" "$work/saida.txt" | cut -c1-160 || true
awk -v t="$melhor" -v m="$memoria" 'BEGIN {
  printf "melhor de 3: %.2f s, pico %.0f MiB%s\n", t, m / 1024, (t > 1.0) ? "  ^ acima de 1 s" : "" }'
