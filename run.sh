#!/usr/bin/env bash
# Installs what is missing, builds, creates the database with the sample work when there
# is none, points the program at it, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

scripts/deps.sh
scripts/build.sh

db="$top/data/QDX.FDB"
ini="$top/build/qdx.INI"
if [ ! -f "$db" ]; then
  mkdir -p "$top/data"
  scripts/create-database "$db" --sample --ini "$ini"
elif [ ! -f "$ini" ]; then
  # the database outlived a build folder
  printf '[Dados]\npath=%s\n' "$db" > "$ini"
fi

exec "$top/build/qdx" "$@"
