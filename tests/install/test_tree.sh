#!/usr/bin/env bash
# cmake --install into a temporary prefix: the files in their places, the installed
# create-database, qdx-pdf and qdx-planilha work from there, and the installed qdx starts on the
# database its INI in the user's configuration folder names.
source "$(dirname "$0")/lib.sh"

prefix="$TMP/prefix"
cmake --install "$BUILD" --prefix "$prefix" >"$TMP/install.log" 2>&1
check "cmake --install" test $? -eq 0
for f in bin/qdx bin/qdx-pdf bin/qdx-planilha share/qdx/create-database; do
  check "$f installed, executable" test -x "$prefix/$f"
done
for f in share/qdx/qdx.sql share/qdx/sample.sql share/qdx/esquema.txt share/qdx/upgrade/002.sql share/applications/qdx.desktop \
         share/icons/hicolor/scalable/apps/qdx.svg; do
  check "$f installed" test -s "$prefix/$f"
done
desktop="$prefix/share/applications/qdx.desktop"
check "menu entry named QDX 12721" grep -qx 'Name=QDX 12721' "$desktop"
check "menu entry in Office" grep -qx 'Categories=Office;' "$desktop"
check "menu entry starts qdx" grep -qx 'Exec=qdx' "$desktop"
if command -v desktop-file-validate >/dev/null; then
  check "menu entry valid" desktop-file-validate "$desktop"
fi

# The installed create-database finds its SQL beside it.
db="$TMP/dados/qdx/QDX.FDB"
mkdir -p "$(dirname "$db")"
check "installed create-database" "$prefix/share/qdx/create-database" "$db" --sample --ini "$TMP/config/qdx/qdx.INI"

pdf="$TMP/q2.pdf"
"$prefix/bin/qdx-pdf" --banco "$db" --obra IPE-01 --quadro 2 --data 12/12/2026 --saida "$pdf" >"$TMP/pdf.log" 2>&1
check "installed qdx-pdf prints Quadro II" test $? -eq 0
check "the report is Quadro II of the work" grep -q 'QUADRO II - .*Rua das Araucárias, 1250' <(pdftotext -raw "$pdf" - 2>/dev/null | tr '\n' ' ')
"$prefix/bin/qdx-planilha" --banco "$db" --obra IPE-01 --exporta "$TMP/obra.xlsx" >"$TMP/planilha.log" 2>&1
check "installed qdx-planilha writes the workbook" test $? -eq 0 -a -s "$TMP/obra.xlsx"

# The installed program reads its INI from the user's configuration folder: while it runs,
# its embedded engine holds the database named there.
XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/dados" "$prefix/bin/qdx" >"$TMP/qdx.log" 2>&1 &
qdx=$!
aberto=no
for _ in $(seq 1 60); do
  sleep 0.5
  kill -0 "$qdx" 2>/dev/null || break
  if ! echo 'select 1 from rdb$database;' | isql-fb -q -user SYSDBA "$db" >"$TMP/isql.log" 2>&1 &&
     grep -q 'already opened' "$TMP/isql.log"; then
    aberto=yes
    break
  fi
done
check "installed qdx still running" kill -0 "$qdx"
kill "$qdx" 2>/dev/null
wait "$qdx" 2>/dev/null
check "installed qdx opened the database of its user INI" test "$aberto" = yes

finish
