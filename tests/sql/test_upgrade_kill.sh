#!/usr/bin/env bash
# An upgrade killed at random moments: the program's own upgrade (atualiza_banco, a process
# of its own, the path given as the first argument) of a version-3 sample database, killed
# with SIGKILL several rounds. After each kill the database opens with its stored values,
# of version 3 (the upgrade works on a copy) or, when the kill came after the swap, of a
# new database's version. Then the upgrade is run to the end over what the kills left: that
# version, the schema of a new database, the stored values untouched, gfix -v -full clean,
# and no copy of a stopped upgrade left beside the database.
source "$(dirname "$0")/lib.sh"
private_locks
source "$(dirname "$0")/versao3.sh"
ATUALIZA="$1"
DADOS="$QDX_ROOT/sql"
ROUNDS="${QDX_UPGRADE_KILL_ROUNDS:-12}"

# schema DB, non-ASCII bytes as "?": create-database runs qdx.sql with isql's default
# connection character set, which stores the procedures' source text with "?" for them,
# where the program's script runner stores the text itself
schema_ascii() {
  schema "$1" | LC_ALL=C tr '\200-\377' '?'
}

# upgrade DB: the program's upgrade run to the end (a check of its own)
upgrade() {
  local out rc
  out="$("$ATUALIZA" "$1" "$DADOS" 2>&1)"
  rc=$?
  check_eq "$2: the upgrade ends well" "0" "$rc"
  ((rc == 0)) || echo "$out" | tail -5 >&2
}

fresh="$(newdb fresh --sample)"
NOVA="$(val "$fresh" "select VERSAO from QDX_VERSAO;")"
folder="$TMPDIR_QDX/banco"
mkdir -p "$folder"
db="$folder/QDX.FDB"
"$CREATE_DB" "$db" --sample >/dev/null || { echo "FATAL: create-database $db failed" >&2; exit 1; }
back_to_v3 "$db"
v3="$TMPDIR_QDX/v3.fdb"
cp "$db" "$v3"
expected="$(values "$fresh")"
check_eq "version 3: the stored rows" "$expected" "$(values "$db")"

# upgraded to the end: "VERSION" then the stored rows
state() {
  val "$1" "select VERSAO from QDX_VERSAO;"
  values "$1"
}

# an upgrade not stopped, on a copy: its time bounds the moments of the kills
mkdir -p "$TMPDIR_QDX/tempo"
cp "$v3" "$TMPDIR_QDX/tempo/QDX.FDB"
t0=$(date +%s.%N)
upgrade "$TMPDIR_QDX/tempo/QDX.FDB" "not stopped"
span="$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')"
echo "a whole upgrade: $span s"
check_eq "upgraded: version $NOVA, the stored rows" "$NOVA"$'\n'"$expected" "$(state "$TMPDIR_QDX/tempo/QDX.FDB")"
check_eq "upgraded: a new database's schema" "$(schema_ascii "$fresh")" "$(schema_ascii "$TMPDIR_QDX/tempo/QDX.FDB")"

reached=0
for ((r = 1; r <= ROUNDS; r++)); do
  "$ATUALIZA" "$db" "$DADOS" >"$TMPDIR_QDX/round.log" 2>&1 &
  child=$!
  # a moment within the whole upgrade's time and a little after, so that some kills come late
  at="$(awk -v s="$RANDOM" -v t="$span" 'BEGIN { srand(s); printf "%.2f", rand() * t * 1.2 }')"
  sleep "$at"
  kill -9 "$child" 2>/dev/null
  wait "$child" 2>/dev/null
  version="$(val "$db" "select VERSAO from QDX_VERSAO;")"
  echo "round $r: killed at $at s, version $version; last line: $(tail -1 "$TMPDIR_QDX/round.log" | cut -c1-90)"
  case "$version" in
    3) check_eq "round $r: version 3, the stored rows" "$expected" "$(values "$db")" ;;
    "$NOVA") check_eq "round $r: version $NOVA, the stored rows" "$expected" "$(values "$db")"
       reached=$((reached + 1))
       cp "$v3" "$db" ;;    # back to version 3 for the next round; what the kill left stays beside
    *) fail "round $r: the database answers [$version]" ;;
  esac
done
echo "$ROUNDS rounds, $reached reached version $NOVA before the kill"

# a leftover of a stopped upgrade goes; files of other names stay
echo "meio arquivo" >"$folder/QDX-atualizando-20200101-000000.FDB"
echo "notas" >"$folder/QDX-atualizando-notas.txt"
echo "left by the kills: $(cd "$folder" && ls | grep -v '^QDX.FDB$' | tr '\n' ' ')"
upgrade "$db" "after the kills"
check_eq "after the kills: version $NOVA, the stored rows" "$NOVA"$'\n'"$expected" "$(state "$db")"
check_eq "after the kills: a new database's schema" "$(schema_ascii "$fresh")" "$(schema_ascii "$db")"
check_eq "no copy of a stopped upgrade left" "QDX-atualizando-notas.txt" "$(cd "$folder" && ls | grep -- -atualizando-)"
check_eq "no unfinished backup left" "" "$(cd "$folder" && ls | grep -- -gravando-)"
anterior="$(cd "$folder" && ls -t | grep '^QDX-anterior-.*\.FDB$' | head -1)"
check_eq "the version-3 database kept beside it" "3" "$(val "$folder/$anterior" "select VERSAO from QDX_VERSAO;")"

gfix_out="$(gfix -v -full -user SYSDBA "$db" 2>&1)"
echo "gfix -v -full after the kills and the upgrade: ${gfix_out:-(nothing reported)}"
check_eq "gfix -v -full clean" "" "$gfix_out"
finish
