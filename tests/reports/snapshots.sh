#!/usr/bin/env bash
# Text snapshots of every report qdx-pdf prints for the sample work: each Quadro its --help
# lists, page 1, each worksheet, both listings, the dossier and the check's output. Each PDF
# goes through `pdftotext -layout` and is compared with tests/reports/snapshots/<name>.txt;
# a difference fails with its `diff -u`. The print date is fixed (15/03/2024); the listings,
# which qdx-pdf dates today, have today's date replaced by DD/MM/AAAA.
#
#   tests/reports/snapshots.sh QDX_PDF              compares (the ctest report_snapshots)
#   tests/reports/snapshots.sh QDX_PDF --atualiza   writes the snapshots again
#
# After an intended change of a report, write them again and review the diff before committing:
#   cmake --build build --target update-snapshots
set -uo pipefail

QDX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SNAPSHOTS="$QDX_ROOT/tests/reports/snapshots"
QDX_PDF="${1:?uso: snapshots.sh QDX_PDF [--atualiza]}"
ATUALIZA=0
[[ "${2:-}" == --atualiza ]] && ATUALIZA=1
DATA=15/03/2024

export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/qdx-firebird-$(id -u)}"
mkdir -p -m 700 "$FIREBIRD_LOCK"
TMP="$(mktemp -d "${TMPDIR:-/tmp}/qdx-snapshots.XXXXXX")"
trap 'rm -rf "$TMP"' EXIT
BANCO="$TMP/QDX.FDB"
"$QDX_ROOT/scripts/create-database" "$BANCO" --sample >/dev/null || { echo "FATAL: create-database falhou" >&2; exit 1; }

# The names --help lists under a heading ("Q:", "P:", "L:").
nomes() {
  "$QDX_PDF" --help | awk -v secao="$1:" '
    /^     [A-Z]:$/ { dentro = ($1 == secao); next }
    dentro && /^       [^ ]/ { print $1 }'
}

FALHAS=0
GERADOS=()
falha() { echo "FAIL: $*" >&2; FALHAS=$((FALHAS + 1)); }

# confere NAME TEXT_FILE: compares with (or writes) the snapshot NAME.txt.
confere() {
  local nome="$1" texto="$2" esperado="$SNAPSHOTS/$1.txt"
  GERADOS+=("$nome.txt")
  if ((ATUALIZA)); then
    cp "$texto" "$esperado"
  elif [[ ! -f "$esperado" ]]; then
    falha "$nome: sem snapshot ($esperado); gere-o com --atualiza"
  elif ! diff -u --label "snapshots/$nome.txt" --label "$nome (gerado)" "$esperado" "$texto"; then
    falha "$nome: o texto do relatório mudou (diff acima)"
  fi
}

# gera NAME ARGS...: qdx-pdf ARGS to NAME.pdf and its text to NAME.txt in the temporary folder.
gera() {
  local nome="$1"
  shift
  local pdf="$TMP/$nome.pdf"
  if ! "$QDX_PDF" --banco "$BANCO" "$@" --saida "$pdf" >"$TMP/$nome.out" 2>"$TMP/$nome.err"; then
    falha "$nome: qdx-pdf $*: $(cat "$TMP/$nome.err")"
    return 1
  fi
  pdftotext -layout "$pdf" "$TMP/$nome.txt" || { falha "$nome: pdftotext falhou"; return 1; }
}

quadros=($(nomes Q)) planilhas=($(nomes P)) listagens=($(nomes L))
((${#quadros[@]} && ${#planilhas[@]} && ${#listagens[@]})) || { echo "FATAL: qdx-pdf --help não lista os relatórios" >&2; exit 1; }

for q in "${quadros[@]}"; do
  gera "quadro-$q" --obra IPE-01 --quadro "$q" --data "$DATA" && confere "quadro-$q" "$TMP/quadro-$q.txt"
done
gera pagina1 --obra IPE-01 --pagina1 && confere pagina1 "$TMP/pagina1.txt"
for p in "${planilhas[@]}"; do
  gera "planilha-$p" --obra IPE-01 --planilha "$p" --data "$DATA" && confere "planilha-$p" "$TMP/planilha-$p.txt"
done
for l in "${listagens[@]}"; do
  antes="$(date +%d/%m/%Y)"
  gera "listagem-$l" --listagem "$l" || continue
  depois="$(date +%d/%m/%Y)"
  sed -i "s#$antes#DD/MM/AAAA#g; s#$depois#DD/MM/AAAA#g" "$TMP/listagem-$l.txt"
  confere "listagem-$l" "$TMP/listagem-$l.txt"
done
gera dossie --obra IPE-01 --dossie --data "$DATA" && confere dossie "$TMP/dossie.txt"

# The check prints to the standard output; the dossier's check above sealed the calculations.
"$QDX_PDF" --banco "$BANCO" --obra IPE-01 --conferencia >"$TMP/conferencia.txt" 2>&1 || falha "conferencia: qdx-pdf saiu com $?"
confere conferencia "$TMP/conferencia.txt"

# A snapshot no report produces any longer.
for f in "$SNAPSHOTS"/*.txt; do
  [[ -e "$f" ]] || continue
  [[ " ${GERADOS[*]} " == *" $(basename "$f") "* ]] && continue
  if ((ATUALIZA)); then rm -f "$f"; else falha "$(basename "$f"): nenhum relatório o gera mais"; fi
done

if ((ATUALIZA)); then
  echo "${#GERADOS[@]} snapshots gravados em $SNAPSHOTS"
  exit 0
fi
((FALHAS == 0)) || { echo "$FALHAS de ${#GERADOS[@]} snapshots diferem" >&2; exit 1; }
echo "${#GERADOS[@]} snapshots conferem"
