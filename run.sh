#!/usr/bin/env bash
# Installs what is missing, builds, creates the database with the sample work when there
# is none, points the program at it, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

scripts/deps.sh
scripts/build.sh

db="$top/data/QDX.FDB"
if [ ! -f "$db" ]; then
  mkdir -p "$top/data"
  scripts/create-database "$db" --sample
fi

ini="$top/build/qdx.INI"
if [ ! -f "$ini" ]; then
  printf '[Dados]\npath=%s\n' "$db" > "$ini"
fi

exec "$top/build/qdx" "$@"
