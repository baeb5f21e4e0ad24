#!/usr/bin/env bash
# With LibreOffice installed: exports the sample work with qdx-planilha to .xlsx and .ods,
# converts Quadro II of each to CSV with soffice, and compares the two CSVs and the totals
# line with the one qdx-pdf prints. Run by hand, not by the tests:
#   bench/planilhas/confere-libreoffice.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v soffice >/dev/null; then
  echo "soffice não encontrado: instale o LibreOffice para esta conferência" >&2
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export FIREBIRD_LOCK="$dir/travas"
"$top/scripts/create-database" "$dir/exemplo.fdb" --sample >/dev/null
for f in xlsx ods; do
  "$build/qdx-planilha" --banco "$dir/exemplo.fdb" --obra IPE-01 --quadro 2 --exporta "$dir/q2.$f"
  # the filter's last token picks the sheet: 2, Quadro II after the register; raw values ("false"
  # in the ninth), in English notation (1033)
  mkdir -p "$dir/$f"
  soffice --headless -env:UserInstallation=file://$dir/perfil --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false,false,2' \
    --outdir "$dir/$f" "$dir/q2.$f" >/dev/null
done
xlsx=$(ls "$dir"/xlsx/*.csv) ods=$(ls "$dir"/ods/*.csv)
diff "$xlsx" "$ods" && echo "xlsx e ods: mesmos valores no Quadro II"
# The totals line, figures only, against the PDF's (1.234,56 → 1234.56).
"$build/qdx-pdf" --banco "$dir/exemplo.fdb" --obra IPE-01 --quadro 2 --data 01/01/2024 --saida "$dir/q2.pdf"
impresso=$(pdftotext -layout "$dir/q2.pdf" - | grep -E '^\s*TOTAIS(\s+[0-9.,]+)+\s*$' | tr -s ' ' '\n' | grep -v TOTAIS \
  | grep . | sed 's/\.//g; s/,/./' | awk '{printf "%.6f\n", $1}')
planilha=$(tail -n 1 "$xlsx" | tr ',' '\n' | grep -E '^[0-9.]+$' | awk '{printf "%.6f\n", $1}')
if [ "$impresso" = "$planilha" ]; then
  echo "totais iguais aos impressos"
else
  echo "totais diferentes:"; diff <(echo "$impresso") <(echo "$planilha"); exit 1
fi
