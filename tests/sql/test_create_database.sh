#!/usr/bin/env bash
# scripts/create-database: creates, refuses an existing file, cleans up on failure.
source "$(dirname "$0")/lib.sh"

db="$(newdb plain)"
check_eq "database file created" "yes" "$([[ -s "$db" ]] && echo yes || echo no)"
check_eq "one company row" "1" "$(val "$db" "select count(*) from EMPRESA;")"
check_eq "no works in a plain database" "0" "$(val "$db" "select count(*) from OBRAS;")"
check_eq "UTF8 default character set" "UTF8" \
  "$(val "$db" "select trim(RDB\$CHARACTER_SET_NAME) from RDB\$DATABASE;")"
check_eq "page size 4096" "4096" "$(val "$db" "select MON\$PAGE_SIZE from MON\$DATABASE;")"
check_eq "dialect 3" "3" "$(val "$db" "select MON\$SQL_DIALECT from MON\$DATABASE;")"

# refuses an existing file and leaves it untouched
before="$(md5sum <"$db")"
out="$("$CREATE_DB" "$db" 2>&1)"; rc=$?
check_eq "existing file refused (exit status)" "1" "$rc"
check_eq "existing file refused (message)" "yes" "$(grep -q 'já existe' <<<"$out" && echo yes || echo no)"
check_eq "existing file unchanged" "$before" "$(md5sum <"$db")"
: >"$TMPDIR_QDX/empty.fdb"
"$CREATE_DB" "$TMPDIR_QDX/empty.fdb" >/dev/null 2>&1; rc=$?
check_eq "existing empty file refused" "1" "$rc"
check_eq "existing empty file kept empty" "0" "$(stat -c %s "$TMPDIR_QDX/empty.fdb")"

# missing folder
"$CREATE_DB" "$TMPDIR_QDX/nao/existe.fdb" >/dev/null 2>&1; rc=$?
check_eq "missing folder refused" "1" "$rc"

# a failing script removes the half-made file
mkdir -p "$TMPDIR_QDX/broken/scripts" "$TMPDIR_QDX/broken/sql"
cp "$CREATE_DB" "$TMPDIR_QDX/broken/scripts/"
printf 'create table T (A integer);\ncreate table T (A integer);\n' >"$TMPDIR_QDX/broken/sql/qdx.sql"
"$TMPDIR_QDX/broken/scripts/create-database" "$TMPDIR_QDX/half.fdb" >/dev/null 2>&1; rc=$?
check_eq "failing script: non-zero exit" "1" "$rc"
check_eq "failing script: file removed" "no" "$([[ -e "$TMPDIR_QDX/half.fdb" ]] && echo yes || echo no)"

# --sample loads the sample work
sdb="$(newdb sample --sample)"
check_eq "sample work loaded" "Residencial Ipê Amarelo" "$(val "$sdb" "select OBRA from OBRAS;")"

finish
