#!/usr/bin/env bash
# Importing Quadro II of 20,000 units (or UNITS) from the .xlsx qdx-planilha exports of the
# benchmarks' work (bench/sql/obra-bench.sql): qdx-planilha --importa into a new empty work,
# best time of 3 and peak memory; then once more with --substitui over a work that has them.
#
#   bench/importacao/bench.sh PATH/TO/qdx-planilha [UNITS]
set -euo pipefail

planilha=${1:?uso: bench.sh CAMINHO/qdx-planilha [UNIDADES]}
unidades=${2:-20000}
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/qdx-bench-importacao.XXXXXX)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/qdx-firebird-$(id -u)}"
mkdir -p -m 700 "$FIREBIRD_LOCK"

echo "== Banco com uma obra de $unidades unidades e quatro obras vazias"
"$top/scripts/create-database" "$work/QDX.FDB" >/dev/null
{
  echo "select rdb\$set_context('USER_SESSION', 'QDX_PAVIMENTOS', $(((unidades + 24) / 25))) from RDB\$DATABASE;"
  cat "$top/bench/sql/obra-bench.sql"
  for n in 2 3 4 5; do echo "insert into OBRAS (CODIGO, OBRA) values ('V$n', 'Vazia $n');"; done
  echo "commit;"
} | isql-fb -q -bail -user SYSDBA "$work/QDX.FDB" >/dev/null

"$planilha" --banco "$work/QDX.FDB" --id 1 --quadro 2 --exporta "$work/q2.xlsx"
echo "== qdx-planilha --importa ($(du -k "$work/q2.xlsx" | cut -f1) KiB de .xlsx)"
melhor="" memoria=0
for n in 2 3 4; do
  /usr/bin/time -o "$work/tempo" -f '%e %M' "$planilha" --banco "$work/QDX.FDB" --id $n --quadro 2 --folha "Quadro II" \
    --importa "$work/q2.xlsx" >/dev/null
  read -r t kib < <(tail -n 1 "$work/tempo")
  echo "   execução $((n - 1)): ${t} s, $((kib / 1024)) MiB"
  if [[ -z "$melhor" ]] || awk -v a="$t" -v b="$melhor" 'BEGIN { exit !(a < b) }'; then melhor=$t; fi
  ((kib > memoria)) && memoria=$kib
done
awk -v t="$melhor" -v m="$memoria" 'BEGIN { printf "melhor de 3: %.2f s, pico %.0f MiB\n", t, m / 1024 }'
/usr/bin/time -o "$work/tempo" -f '%e %M' "$planilha" --banco "$work/QDX.FDB" --id 2 --quadro 2 --folha "Quadro II" \
  --importa "$work/q2.xlsx" --substitui >/dev/null
read -r t kib < <(tail -n 1 "$work/tempo")
echo "com --substitui sobre as mesmas unidades: ${t} s, $((kib / 1024)) MiB"
