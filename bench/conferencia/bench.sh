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
# shellcheck source=bench/comum/bench.sh
source "$(dirname "$0")/../comum/bench.sh" conferencia

echo "== Banco com uma obra de $unidades unidades, todos os quadros calculados no modo 2 pelo programa"
banco_bench "$unidades" <<'SQL'
update OBRAS set TIPO_CALCULO = '2' where ID = 1;
update QUADRO3 set CUB = 2187.63, DATA = '2024-03-01' where ID_OBRA = 1;
update QUADRO5 set TEXTO = 'Informações gerais da obra de teste.' where ID_OBRA = 1;
commit;
SQL
QT_QPA_PLATFORM=offscreen /usr/bin/time -f '   cálculos pelos botões do programa: %e s' "$calcula" "$work/QDX.FDB" 1

echo "== qdx-pdf --conferencia"
# The first check runs every calculation that no seal covers, and seals those it finds
# current; the next ones skip them.
mede "$qdxpdf" --banco "$work/QDX.FDB" --id 1 --conferencia >"$work/saida.txt" || true
echo "   primeira (sela): ${t} s (CPU ${cpu} s), $((kib / 1024)) MiB"
echo "   recálculos dispensados pelo selo na primeira: $(grep -c 'selo do último cálculo' "$work/saida.txt" || true) de 6"
for n in 1 2 3; do
  mede "$qdxpdf" --banco "$work/QDX.FDB" --id 1 --conferencia >/dev/null || true
  echo "   execução $n: ${t} s (CPU ${cpu} s), $((kib / 1024)) MiB"
  guarda
done
grep -E "^(FALHA|AVISO)" "$work/saida.txt" | cut -c1-160 || true
awk -v t="$melhor" -v m="$memoria" 'BEGIN {
  printf "melhor de 3: %.2f s, pico %.0f MiB%s\n", t, m / 1024, (t > 1.0) ? "  ^ acima de 1 s" : "" }'
