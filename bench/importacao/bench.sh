#!/usr/bin/env bash
# Importing Quadro II of 20,000 units (or UNITS) from the .xlsx qdx-planilha exports of the
# benchmarks' work (bench/sql/obra-bench.sql): qdx-planilha --importa into a new empty work,
# best time of 3 and peak memory; then once more with --substitui over a work that has them.
#
#   bench/importacao/bench.sh PATH/TO/qdx-planilha [UNITS]
set -euo pipefail

planilha=${1:?uso: bench.sh CAMINHO/qdx-planilha [UNIDADES]}
unidades=${2:-20000}
# shellcheck source=bench/comum/bench.sh
source "$(dirname "$0")/../comum/bench.sh" importacao

echo "== Banco com uma obra de $unidades unidades e quatro obras vazias"
banco_bench "$unidades" <<SQL
$(for n in 2 3 4 5; do echo "insert into OBRAS (CODIGO, OBRA) values ('V$n', 'Vazia $n');"; done)
commit;
SQL

"$planilha" --banco "$work/QDX.FDB" --id 1 --quadro 2 --exporta "$work/q2.xlsx"
echo "== qdx-planilha --importa ($(du -k "$work/q2.xlsx" | cut -f1) KiB de .xlsx)"
for n in 2 3 4; do
  mede "$planilha" --banco "$work/QDX.FDB" --id $n --quadro 2 --folha "Quadro II" --importa "$work/q2.xlsx" >/dev/null
  echo "   execução $((n - 1)): ${t} s, $((kib / 1024)) MiB"
  guarda
done
awk -v t="$melhor" -v m="$memoria" 'BEGIN { printf "melhor de 3: %.2f s, pico %.0f MiB\n", t, m / 1024 }'
mede "$planilha" --banco "$work/QDX.FDB" --id 2 --quadro 2 --folha "Quadro II" --importa "$work/q2.xlsx" --substitui \
  >/dev/null
echo "com --substitui sobre as mesmas unidades: ${t} s, $((kib / 1024)) MiB"
