#!/usr/bin/env bash
# Start-up to the main window, ten runs on a database with the sample work.
set -euo pipefail
exe=$1; src=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
"$src/scripts/create-database" "$tmp/QDX.FDB" --sample >/dev/null
printf '[Dados]\nPath=%s\n' "$tmp/QDX.FDB" > "$tmp/qdx.INI"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
times=()
for i in $(seq 10); do times+=("$("$exe" "$tmp/qdx.INI" 2>/dev/null)"); done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "start-up to the main window (ms), 10 runs: min $(echo "$sorted" | head -1)" \
     "median $(echo "$sorted" | sed -n 5p) max $(echo "$sorted" | tail -1)"
