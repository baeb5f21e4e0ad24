#!/usr/bin/env bash
# Makes the spreadsheets test_leitor reads from the flat-ODS sources beside this script, with
# LibreOffice (run by hand when a source changes; the tests need only the files it made):
#   pavimentos.fods   → pavimentos.xlsx, pavimentos.ods
#   unidades-br.fods  → unidades-cp1252.csv (';', shown as in Brazil: "1.234,56")
#   pavimentos.fods, its second sheet → unidades-utf8.csv (',', raw values: "1234.56")
set -euo pipefail
cd "$(dirname "$0")"
perfil=$(mktemp -d)
saida=$(mktemp -d)
trap 'rm -rf "$perfil" "$saida"' EXIT
lo() { soffice --headless "-env:UserInstallation=file://$perfil" "$@" >/dev/null; }
lo --convert-to xlsx pavimentos.fods
lo --convert-to ods pavimentos.fods
# CSV options: separator, quote, charset (1 = Windows-1252, 76 = UTF-8), first line, column
# formats, language, quote all text, detect special numbers, save as shown, formulas, trim
# spaces, sheet
lo --convert-to 'csv:Text - txt - csv (StarCalc):59,34,1,1,,1046,false,true,true' --outdir "$saida" unidades-br.fods
mv "$saida/unidades-br.csv" unidades-cp1252.csv
lo --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false,false,2' --outdir "$saida" pavimentos.fods
mv "$saida"/pavimentos*.csv unidades-utf8.csv
