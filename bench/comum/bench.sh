# shellcheck shell=bash
# What the benchmarks' scripts share; sourced after "set -euo pipefail" with the benchmark's
# name, it sets top (the source tree) and work (a temporary folder, removed on exit) and a
# lock folder for the embedded engine:
#   source "$(dirname "$0")/../comum/bench.sh" conferencia
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d "/tmp/qdx-bench-$1.XXXXXX")
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/qdx-firebird-$(id -u)}"
mkdir -p -m 700 "$FIREBIRD_LOCK"

# banco_bench UNITS: $work/QDX.FDB with the benchmarks' work (bench/sql/obra-bench.sql) of UNITS
# units, then the SQL given on standard input.
banco_bench() {
  "$top/scripts/create-database" "$work/QDX.FDB" >/dev/null
  {
    echo "select rdb\$set_context('USER_SESSION', 'QDX_PAVIMENTOS', $((($1 + 24) / 25))) from RDB\$DATABASE;"
    cat "$top/bench/sql/obra-bench.sql"
    cat
  } | isql-fb -q -bail -user SYSDBA "$work/QDX.FDB" >/dev/null
}

# mede COMMAND...: one run; its wall time (s) in t, its peak resident memory (KiB) in kib and
# its CPU time (s) in cpu. Its exit status is the command's.
mede() {
  local status=0 u k
  /usr/bin/time -o "$work/tempo" -f '%e %M %U %S' "$@" || status=$?
  read -r t kib u k < <(tail -n 1 "$work/tempo")
  cpu=$(awk -v u="$u" -v k="$k" 'BEGIN { print u + k }')
  return "$status"
}

# KiB as whole MiB, for the lines printed.
mib() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }

# After each of a series of runs: the best time so far in melhor and the highest peak in memoria.
melhor="" memoria=0
guarda() {
  if [[ -z "$melhor" ]] || awk -v a="$t" -v b="$melhor" 'BEGIN { exit !(a < b) }'; then melhor=$t; fi
  if ((kib > memoria)); then memoria=$kib; fi
}
