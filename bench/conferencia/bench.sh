#!/usr/bin/env bash
# The check before filing on the benchmarks' work (bench/sql/obra-bench.sql) at 20,000 units
# (or UNITS), every sheet calculated in mode "2" by the program's own buttons
# (qdx_conferencia_calcula, which seals what each Calcula leaves): qdx-pdf --conferencia, the
# time of the first check (which runs the calculations no seal covers, and seals those it
# finds current), then the best time of the next 3 and their peak memory. Goal: within 1 s
# at 20,000 units.
#
#   bench/conferencia/bench.sh PATH/TO/qdx-pdf PATH/TO/qdx_conferencia_calcula [UNITS]
set -euo pipefail

qdxpdf=${1:?uso: bench.sh CAMINHO/qdx-pdf CAMINHO/qdx_conferencia_calcula [UNIDADES]}
calcula=${2:?uso: bench.sh CAMINHO/qdx-pdf CAMINHO/qdx_conferencia_calcula [UNIDADES]}
unidades=${3:-20000}
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/qdx-bench-conferencia.XXXXXX)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/qdx-firebird-$(id -u)}"
mkdir -p -m 700 "$FIREBIRD_LOCK"

echo "== Banco com uma obra de $unidades unidades, todos os quadros calculados no modo 2 pelo programa"
"$top/scripts/create-database" "$work/QDX.FDB" >/dev/null
{
  echo "select rdb\$set_context('USER_SESSION', 'QDX_PAVIMENTOS', $(((unidades + 24) / 25))) from RDB\$DATABASE;"
  cat "$top/bench/sql/obra-bench.sql"
  cat <<'SQL'
update OBRAS set TIPO_CALCULO = '2' where ID = 1;
update QUADRO3 set CUB = 2187.63, DATA = '2024-03-01' where ID_OBRA = 1;
update QUADRO5 set TEXTO = 'Informações gerais da obra de teste.' where ID_OBRA = 1;
commit;
SQL
} | isql-fb -q -bail -user SYSDBA "$work/QDX.FDB" >/dev/null
QT_QPA_PLATFORM=offscreen /usr/bin/time -f '   cálculos pelos botões do programa: %e s' "$calcula" "$work/QDX.FDB" 1

echo "== qdx-pdf --conferencia"
# The first check runs every calculation that no seal covers, and seals those it finds
# current; the next ones skip them.
/usr/bin/time -o "$work/tempo" -f '%e %M %U %S' "$qdxpdf" --banco "$work/QDX.FDB" --id 1 --conferencia >"$work/saida.txt" || true
read -r t kib u k < <(tail -n 1 "$work/tempo")
echo "   primeira (sela): ${t} s (CPU $(awk -v u="$u" -v k="$k" 'BEGIN { print u + k }') s), $((kib / 1024)) MiB"
echo "   recálculos dispensados pelo selo na primeira: $(grep -c 'selo do último cálculo' "$work/saida.txt" || true) de 6"
melhor="" memoria=0
for n in 1 2 3; do
  /usr/bin/time -o "$work/tempo" -f '%e %M %U %S' "$qdxpdf" --banco "$work/QDX.FDB" --id 1 --conferencia >/dev/null || true
  read -r t kib u k < <(tail -n 1 "$work/tempo")
  echo "   execução $n: ${t} s (CPU $(awk -v u="$u" -v k="$k" 'BEGIN { print u + k }') s), $((kib / 1024)) MiB"
  if [[ -z "$melhor" ]] || awk -v a="$t" -v b="$melhor" 'BEGIN { exit !(a < b) }'; then melhor=$t; fi
  ((kib > memoria)) && memoria=$kib
done
grep -E "^(FALHA|AVISO)" "$work/saida.txt" | cut -c1-160 || true
awk -v t="$melhor" -v m="$memoria" 'BEGIN {
  printf "melhor de 3: %.2f s, pico %.0f MiB%s\n", t, m / 1024, (t > 1.0) ? "  ^ acima de 1 s" : "" }'
