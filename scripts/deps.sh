#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Used by run.sh and test.sh; runs apt through sudo when not root.
# firebird3.0-server brings the server binary that the tests run privately; its
# system service is never started here (see policy-rc.d below).
set -euo pipefail

packages=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools
  firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
  qt6-translations-l10n
  fonts-liberation poppler-utils
  zlib1g-dev
  libpodofo-dev libssl-dev openssl libnss3-tools   # qdx-pdf signs; its test makes certificates
  libp11-dev softhsm2                # signs on tokens (PKCS#11); its test's token is SoftHSM's
  libxlsxwriter-dev libminizip-dev   # qdx-planilha writes .xlsx and .ods; the tests read them back
  time
  clang-format cppcheck
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Instalando pacotes: ${missing[*]}"
$sudo apt-get update -qq

# A package's service scripts must neither start a system service nor fail the install
# on a machine without an init system: policy-rc.d answering 101 tells invoke-rc.d to
# leave every service alone. An existing policy is kept; ours is removed afterwards.
policy=/usr/sbin/policy-rc.d
nosso=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
  $sudo chmod 755 "$policy"
  nosso=1
fi
status=0
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null || status=$?
[ $nosso -eq 1 ] && $sudo rm -f "$policy"
exit $status
