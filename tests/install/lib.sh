# Shared helpers of the installation tests: a temporary folder and assertions.
# Source it from a test script; call `finish` at the end.
set -uo pipefail

BUILD="$1"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/tmp/qdx-firebird-$(id -u)}"
mkdir -p -m 700 "$FIREBIRD_LOCK"
TMP="$(mktemp -d "${TMPDIR:-/tmp}/qdx-install-test.XXXXXX")"
trap 'rm -rf "$TMP"' EXIT
CHECKS=0
FAILS=0

check() {  # check DESCRIPTION COMMAND...
  local what="$1"; shift
  CHECKS=$((CHECKS + 1))
  if "$@" >/dev/null 2>&1; then echo "ok   $what"; else echo "FAIL $what"; FAILS=$((FAILS + 1)); fi
}

finish() {
  echo "$CHECKS checks, $FAILS failed"
  [[ $CHECKS -gt 0 && $FAILS -eq 0 ]]
  exit $?
}
