# Shared helpers of the database tests: temporary databases made by
# scripts/create-database, isql-fb runs and assertions.
# Source it from a test script; call `finish` at the end.
set -uo pipefail

QDX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
CREATE_DB="$QDX_ROOT/scripts/create-database"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/qdx-firebird-$(id -u)}"
mkdir -p -m 700 "$FIREBIRD_LOCK"

TMPDIR_QDX="$(mktemp -d "${TMPDIR:-/tmp}/qdx-sql-test.XXXXXX")"
trap 'rm -rf "$TMPDIR_QDX"' EXIT

# private_locks: the engines of this test keep their lock files in a folder of its own.
# For a test that kills engines: a process killed or stuck while it holds a mutex of the
# lock folder's shared memory has made every later process of that folder wait for ever.
private_locks() {
  export FIREBIRD_LOCK="$TMPDIR_QDX/travas"
  mkdir -p -m 700 "$FIREBIRD_LOCK"
}
CHECKS=0
FAILS=0

# newdb NAME [--sample]: creates a database in the temporary folder, prints its path
newdb() {
  local db="$TMPDIR_QDX/$1.fdb"
  shift
  "$CREATE_DB" "$db" "$@" >/dev/null || { echo "FATAL: create-database $db failed" >&2; exit 1; }
  echo "$db"
}

# run DB SQL: runs the statements (stop on first error); prints isql output,
# returns isql's exit status.  Statements run in one transaction, committed at
# the end unless they fail.
run() {
  local db="$1" f="$TMPDIR_QDX/stmt.$$.$RANDOM.sql"
  printf 'set list on;\n%s\ncommit;\n' "$2" >"$f"
  isql-fb -q -bail -user SYSDBA -i "$f" "$db" 2>&1
  local rc=$?
  rm -f "$f"
  return $rc
}

# query DB SELECT: the isql listing of a query; a failing query counts as a
# failed check and prints a line that never equals another (so two errors
# never compare equal)
query() {
  local out
  if ! out="$(run "$1" "$2")"; then
    fail "query failed: $2: $out"
    echo "QUERY FAILED $RANDOM$RANDOM"
    return 1
  fi
  printf '%s\n' "$out"
}

# val DB SELECT: prints the values of a query's columns, one per line, in
# order (NULL as <null>).
val() {
  query "$1" "$2" | awk 'NF > 0 { sub(/^[^ ]+ +/, ""); print }'
}

# dump DB SELECT: the full isql listing, to compare table contents
dump() {
  query "$1" "$2"
}

pass() { CHECKS=$((CHECKS + 1)); }
fail() { CHECKS=$((CHECKS + 1)); FAILS=$((FAILS + 1)); echo "FAIL: $*" >&2; }

# check_eq DESC EXPECTED ACTUAL: textual equality
check_eq() {
  if [[ "$2" == "$3" ]]; then pass; else fail "$1: expected [$2], got [$3]"; fi
}

# check_num DESC EXPECTED ACTUAL [TOL]: numerical equality within TOL (1e-9)
check_num() {
  local tol="${4:-1e-9}"
  if awk -v e="$2" -v a="$3" -v t="$tol" 'BEGIN { d = e - a; if (d < 0) d = -d; exit !(a != "" && a != "<null>" && d <= t) }'; then
    pass
  else
    fail "$1: expected $2 (±$tol), got [$3]"
  fi
}

# check_nums DESC "E1 E2 ..." DB SELECT [TOL]: the query's values, one by one
check_nums() {
  local desc="$1" tol="${5:-1e-9}" i=0
  local -a exp got
  read -r -a exp <<<"$2"
  mapfile -t got < <(val "$3" "$4")
  if [[ ${#exp[@]} -ne ${#got[@]} ]]; then
    fail "$desc: expected ${#exp[@]} values (${exp[*]}), got ${#got[@]} (${got[*]})"
    return
  fi
  for ((i = 0; i < ${#exp[@]}; i++)); do
    check_num "$desc [value $((i + 1))]" "${exp[$i]}" "${got[$i]}" "$tol"
  done
}

# check_rows DESC DB SELECT [TOL]: one case per line of standard input,
# "ITEM|E1 E2 ...": SELECT (a query whose WHERE clause is open) followed by
# " and ITEM = <ITEM>" must give those values (check_nums)
check_rows() {
  local item exp
  while IFS='|' read -r item exp; do
    check_nums "$1 item $item" "$exp" "$2" "$3 and ITEM = $item;" "${4:-1e-9}"
  done
}

# check_fails DESC DB SQL PATTERN: the statements must fail with a message
# matching PATTERN (extended regexp)
check_fails() {
  local out
  if out="$(run "$2" "$3")"; then
    fail "$1: statements succeeded, expected an error matching /$4/"
  elif grep -Eq -- "$4" <<<"$out"; then
    pass
  else
    fail "$1: error did not match /$4/: $out"
  fi
}

# check_ok DESC DB SQL: the statements must succeed
check_ok() {
  local out
  if out="$(run "$2" "$3")"; then pass; else fail "$1: $out"; fi
}

finish() {
  echo "$(basename "$0"): $CHECKS checks, $FAILS failures"
  [[ $FAILS -eq 0 ]]
}
