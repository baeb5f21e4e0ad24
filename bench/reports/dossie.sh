#!/usr/bin/env bash
# The whole set of a work with 20,000 units (or UNITS) to PDF with qdx-pdf --dossie: Quadros I
# to VIII and the area summary, the four per-unit tables calculated, the check passing. Best
# time of 3 and peak resident memory (/usr/bin/time -v), of the set and of its draft
# (--rascunho). The set is written page by page like a single report, so its memory should not
# grow with its sheets; give an earlier qdx-pdf as ANTERIOR to measure it beside this one.
#
#   bench/reports/dossie.sh PATH/TO/qdx-pdf [UNITS [ANTERIOR]]
set -euo pipefail

qdxpdf=${1:?uso: dossie.sh CAMINHO/qdx-pdf [UNIDADES [QDX-PDF-ANTERIOR]]}
unidades=${2:-20000}
anterior=${3:-}
# shellcheck source=../comum/bench.sh
source "$(dirname "$0")/../comum/bench.sh" dossie

echo "== Banco com uma obra de $unidades unidades, todos os quadros calculados"
"$top/scripts/create-database" "$work/QDX.FDB" >/dev/null
# Quadro I is the units' own areas added up, so the check passes.
isql-fb -q -bail -user SYSDBA "$work/QDX.FDB" <<SQL >/dev/null
set term ^ ;
execute block as
declare variable id integer;
declare variable i integer = 1;
declare variable T18 numeric(18,2);
begin
  insert into OBRAS (CODIGO, OBRA, ENDERECO_OBRA, INCORPORADOR, PROFISSIONAL, CREA, TIPO_CALCULO,
                     QUANTIDADE_UNIDADES, AREA_TERRENO, VALOR_TERRENO)
    values ('BENCH', 'Torre de Teste', 'Av. das Torres, 5000', 'Incorporadora Teste Ltda.', 'Eng. Teste',
            'PR-0001/D', '2', $unidades, 40000, 80000000)
    returning ID into :id;
  while (i <= $unidades) do
  begin
    insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, COLUNA21, COLUNA22, COLUNA25, COLUNA26, COLUNA27, QUANTIDADE)
      values (:id, :i, 'Apto ' || :i, 50 + mod(:i, 7) * 1.25, mod(:i, 3) * 2.5, mod(:i, 3) * 1.25,
              10 + mod(:i, 5), mod(:i, 2) * 3, mod(:i, 2) * 1.5, 1);
    i = i + 1;
  end
  insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA3, COLUNA4, COLUNA7, COLUNA8, COLUNA9, COLUNA12,
                       QUANTIDADE)
    select :id, 1, 'Pavimentos', sum(COLUNA20), sum(COLUNA21), sum(COLUNA22), sum(COLUNA25), sum(COLUNA26),
           sum(COLUNA27), 100000, 1
      from QUADRO2 where ID_OBRA = :id;
  execute procedure QUADRO2_31_2COL(:id);
  select cast(sum(COLUNA18 * QUANTIDADE) as numeric(18,2)) from QUADRO1 where ID_OBRA = :id into :T18;
  update QUADRO3 set CUB = 2187.63, DATA = '2024-03-01', TOTALQ3 = 2187.63 * :T18 where ID_OBRA = :id;
  execute procedure QUADRO4_CALC(:id);
  execute procedure QUADRO4B_REFAZ(:id);
  execute procedure QUADRO4B_CALC(:id);
  execute procedure QUADRO4B1_REFAZ(:id);
  execute procedure QUADRO4B1_CALC(:id);
  execute procedure RESUMOAREA_REFAZ(:id);
  execute procedure RESUMOAREA_CALC(:id);
  update QUADRO5 set TEXTO = 'Torre de teste com $unidades unidades.' where ID_OBRA = :id;
  insert into QUADRO6 (ID_OBRA, ITEM, EQUIPAMENTO) values (:id, 1, 'Elevadores');
  insert into QUADRO7 (ID_OBRA, ITEM, DEPENDENCIAS) values (:id, 1, 'Salas');
  insert into QUADRO8 (ID_OBRA, ITEM, DEPENDENCIAS) values (:id, 1, 'Hall');
end^
set term ; ^
commit;
SQL
"$qdxpdf" --banco "$work/QDX.FDB" --obra BENCH --conferencia | tail -1

# serie NAME QDX-PDF ARGS...: the set written 3 times; the best time and the highest peak
# memory in $melhor and $memoria.
serie() {
  local nome=$1 programa=$2
  shift 2
  melhor="" memoria=0
  for n in 1 2 3; do
    mede "$programa" --banco "$work/QDX.FDB" --obra BENCH --dossie --data 15/03/2024 "$@" \
      --saida "$work/$nome.pdf" >/dev/null
    echo "   execução $n: ${t}s, $(mib "$kib") MiB"
    guarda
  done
  echo "   $nome: ${melhor}s (melhor de 3), pico $(mib "$memoria") MiB," \
       "$(pdfinfo "$work/$nome.pdf" | awk '/^Pages:/ { print $2 }') folhas, $(stat -c %s "$work/$nome.pdf") bytes"
}

echo "== qdx-pdf --dossie"
serie conjunto "$qdxpdf"
resultado="conjunto ${melhor}s, $(mib "$memoria") MiB"
echo "== qdx-pdf --dossie --rascunho"
serie rascunho "$qdxpdf" --rascunho
resultado="$resultado; rascunho ${melhor}s, $(mib "$memoria") MiB"
if [[ -n "$anterior" ]]; then
  echo "== qdx-pdf anterior ($anterior) --dossie"
  serie anterior "$anterior"
  resultado="$resultado; anterior ${melhor}s, $(mib "$memoria") MiB"
fi
echo "RESULTADO ($unidades unidades): $resultado"
