#!/usr/bin/env bash
# Quadro II report of a work with 20,000 units (or UNITS): qdx-pdf against LibreOffice
# converting a spreadsheet of the same rows to PDF, side by side in the same run. Goal: at
# most 0.3 times LibreOffice's time, and a peak memory that does not grow with the pages
# (under 100 MiB at 20,000 units). Times are the best of 3; peak RSS from /usr/bin/time.
# qdx-pdf is also timed with QDX_PDF_SIMPLES=1 (plain QPdfWriter and QPainter, none of
# the speed tricks of src/reports/escritorpdf.cpp), for what the tricks are worth.
# Then pdftotext reads the PDFs back (time, words, and the text blocks poppler finds on
# page 2): how long a registry's or a user's tool takes to get the text out of each. Besides
# LibreOffice's PDF of the CSV (its default look: 10 pt text, rows 12.8 pt apart), LibreOffice
# also prints the same rows with the report's look (aspecto.awk: 5 pt text, rows 8.2 pt apart,
# the report's columns and rows per sheet), since poppler's time follows the look: its
# reading-order analysis makes a text block of every cell when rows are that far apart for
# their size. Goal: reading our PDF costs no more per word than reading that one.
#
#   bench/reports/bench.sh PATH/TO/qdx-pdf [UNITS]
#
# LibreOffice (libreoffice-calc-nogui) is installed on demand, for this benchmark only.
set -euo pipefail

qdxpdf=${1:?uso: bench.sh CAMINHO/qdx-pdf [UNIDADES]}
unidades=${2:-20000}
# shellcheck source=../comum/bench.sh
source "$(dirname "$0")/../comum/bench.sh" reports

echo "== Banco com uma obra de $unidades unidades"
"$top/scripts/create-database" "$work/QDX.FDB" >/dev/null
isql-fb -q -bail -user SYSDBA "$work/QDX.FDB" <<SQL >/dev/null
set term ^ ;
execute block as
declare variable id integer;
declare variable i integer = 1;
begin
  insert into OBRAS (CODIGO, OBRA, ENDERECO_OBRA, INCORPORADOR, PROFISSIONAL, CREA, TIPO_CALCULO)
    values ('BENCH', 'Torre de Teste', 'Av. das Torres, 5000', 'Incorporadora Teste Ltda.', 'Eng. Teste', 'PR-0001/D', '2')
    returning ID into :id;
  insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA7, COLUNA12, QUANTIDADE)
    values (:id, 1, 'Tipo', 250000, 50000, 100000, 1);
  while (i <= $unidades) do
  begin
    insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA25, COLUNA26, COLUNA27, QUANTIDADE)
      values (:id, :i, 'Apto ' || :i, 50 + mod(:i, 7) * 1.25, mod(:i, 3) * 2.5, mod(:i, 3) * 1.25,
              10 + mod(:i, 5), mod(:i, 2) * 3, mod(:i, 2) * 1.5, 1);
    i = i + 1;
  end
end^
set term ; ^
commit;
execute procedure QUADRO2_31_2COL((select ID from OBRAS where CODIGO = 'BENCH'));
commit;
SQL

echo "== qdx-pdf"
"$qdxpdf" --banco "$work/QDX.FDB" --obra BENCH --quadro 2 --data 15/03/2024 --saida "$work/aquecimento.pdf"
melhor="" memoria=0
for n in 1 2 3; do
  QDX_PDF_TEMPOS=1 mede "$qdxpdf" --banco "$work/QDX.FDB" --obra BENCH --quadro 2 --data 15/03/2024 \
    --saida "$work/quadro2.pdf" 2>"$work/etapas"
  echo "   execução $n: ${t}s, $(mib "$kib") MiB ($(cat "$work/etapas"))"
  if [[ -z "$melhor" ]] || awk -v a="$t" -v b="$melhor" 'BEGIN { exit !(a < b) }'; then melhor=$t; fi
  if (( kib > memoria )); then memoria=$kib; fi
done
paginas=$(pdfinfo "$work/quadro2.pdf" | awk '/^Pages:/ { print $2 }')
echo "   qdx-pdf: ${melhor}s (melhor de 3), pico $(mib "$memoria") MiB, $paginas páginas, $(stat -c %s "$work/quadro2.pdf") bytes"

echo "== qdx-pdf com QDX_PDF_SIMPLES=1"
simples="" smemoria=0
for n in 1 2 3; do
  QDX_PDF_SIMPLES=1 QDX_PDF_TEMPOS=1 mede "$qdxpdf" --banco "$work/QDX.FDB" --obra BENCH --quadro 2 --data 15/03/2024 \
    --saida "$work/quadro2-simples.pdf" 2>"$work/etapas"
  echo "   execução $n: ${t}s, $(mib "$kib") MiB ($(cat "$work/etapas"))"
  if [[ -z "$simples" ]] || awk -v a="$t" -v b="$simples" 'BEGIN { exit !(a < b) }'; then simples=$t; fi
  if (( kib > smemoria )); then smemoria=$kib; fi
done
echo "   simples: ${simples}s (melhor de 3), pico $(mib "$smemoria") MiB," \
     "$(pdfinfo "$work/quadro2-simples.pdf" | awk '/^Pages:/ { print $2 }') páginas, $(stat -c %s "$work/quadro2-simples.pdf") bytes"

echo "== Planilha com as mesmas linhas"
isql-fb -q -user SYSDBA "$work/QDX.FDB" <<SQL | sed -e 's/[[:space:]]*$//' -e '/^$/d' > "$work/quadro2.csv"
set heading off;
select trim(UNIDADE) || ';' || COLUNA20 || ';' || COLUNA21 || ';' || COLUNA22 || ';' || COLUNA23 || ';' || COLUNA24 || ';' ||
       COLUNA25 || ';' || COLUNA26 || ';' || COLUNA27 || ';' || COLUNA28 || ';' || COLUNA29 || ';' || COLUNA30 || ';' ||
       COLUNA31 || ';' || COLUNA32 || ';' || COLUNA33 || ';' || COLUNA34 || ';' || COLUNA35 || ';' || COLUNA36 || ';' ||
       COLUNA37 || ';' || COLUNA38 || ';' || QUANTIDADE
  from QUADRO2 where ID_OBRA = (select ID from OBRAS where CODIGO = 'BENCH') order by ITEM;
SQL
sed -i '1i UNIDADE;C20;C21;C22;C23;C24;C25;C26;C27;C28;C29;C30;C31;C32;C33;C34;C35;C36;C37;C38;QUANTIDADE' "$work/quadro2.csv"
echo "   $(($(wc -l < "$work/quadro2.csv") - 1)) linhas"

if ! command -v soffice >/dev/null 2>&1; then
  echo "== Instalando o LibreOffice (só para este teste de desempenho)"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends libreoffice-calc-nogui </dev/null >/dev/null; }; then
    echo "   LibreOffice não pôde ser instalado; comparação não feita."
    echo "RESULTADO: qdx-pdf ${melhor}s (simples ${simples}s); LibreOffice indisponível"
    exit 0
  fi
fi

echo "== LibreOffice"
perfil="$work/perfil"
lo() {
  soffice -env:UserInstallation=file://"$perfil" --headless --infilter="CSV:59,34,76,1" \
    --convert-to pdf --outdir "$work/lo" "$work/quadro2.csv" >/dev/null 2>&1
}
lo   # first run creates the profile
lomelhor="" lomemoria=0
for n in 1 2 3; do
  mede soffice -env:UserInstallation=file://"$perfil" --headless --infilter="CSV:59,34,76,1" \
    --convert-to pdf --outdir "$work/lo" "$work/quadro2.csv" >/dev/null 2>&1
  echo "   execução $n: ${t}s, $(mib "$kib") MiB"
  if [[ -z "$lomelhor" ]] || awk -v a="$t" -v b="$lomelhor" 'BEGIN { exit !(a < b) }'; then lomelhor=$t; fi
  if (( kib > lomemoria )); then lomemoria=$kib; fi
done
lopaginas=$(pdfinfo "$work/lo/quadro2.pdf" | awk '/^Pages:/ { print $2 }')
echo "   LibreOffice: ${lomelhor}s (melhor de 3), pico $(mib "$lomemoria") MiB, $lopaginas páginas"

echo "== LibreOffice, as mesmas linhas com o aspecto do relatório"
tr -d '\r' < "$work/quadro2.csv" | tail -n +2 | awk -f "$top/bench/reports/aspecto.awk" > "$work/aspecto.fods"
soffice -env:UserInstallation=file://"$perfil" --headless --convert-to pdf --outdir "$work/lo" "$work/aspecto.fods" >/dev/null 2>&1
echo "   $(pdfinfo "$work/lo/aspecto.pdf" | awk '/^Pages:/ { print $2 }') páginas"

echo "== pdftotext dos PDFs"
# Sets $palavra: microseconds of pdftotext per word read back.
le() {
  /usr/bin/time -o "$work/tempo" -f '%e %U' pdftotext "$1" "$work/texto.txt"
  read -r tt tu < "$work/tempo"
  local palavras
  palavras=$(wc -w < "$work/texto.txt")
  palavra=$(awk -v t="$tt" -v p="$palavras" 'BEGIN { printf "%.1f", t * 1e6 / p }')
  pdftotext -f 2 -l 2 -bbox-layout "$1" "$work/blocos.html"
  echo "   ${1#"$work/"}: ${tt}s (CPU ${tu}s), $palavras palavras, ${palavra} µs por palavra;" \
       "página 2: $(grep -c '<block' "$work/blocos.html") blocos, $(grep -c '<word' "$work/blocos.html") palavras"
}
le "$work/quadro2.pdf"; nosso=$palavra
le "$work/lo/quadro2.pdf"
le "$work/lo/aspecto.pdf"; aspecto=$palavra

echo "RESULTADO ($unidades unidades): qdx-pdf ${melhor}s, $(mib "$memoria") MiB ($paginas pág.; simples ${simples}s, $(mib "$smemoria") MiB);" \
     "LibreOffice ${lomelhor}s, $(mib "$lomemoria") MiB ($lopaginas pág.)"
awk -v a="$melhor" -v b="$lomelhor" -v m="$memoria" -v lm="$lomemoria" 'BEGIN {
  razao = a / b
  ok = (razao <= 0.3 && m < 100 * 1024)
  printf "Tempo: %.2f do LibreOffice; memória: %.2f da dele\n", razao, m / lm
  printf "Meta (no máximo 0,3 do tempo do LibreOffice e menos de 100 MiB): %s\n", ok ? "atingida" : "NÃO atingida"
  exit !ok }' || meta=1
awk -v a="$nosso" -v b="$aspecto" 'BEGIN {
  ok = (a <= b)
  printf "Leitura do texto: %.2f do custo por palavra do PDF do LibreOffice com o mesmo aspecto (meta: no máximo 1): %s\n", a / b, ok ? "atingida" : "NÃO atingida"
  exit !ok }' || meta=1
exit "${meta:-0}"
