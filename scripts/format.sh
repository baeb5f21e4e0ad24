#!/usr/bin/env bash
# Lays out the C++ sources (src, tests, bench, tools) as .clang-format says.
#   scripts/format.sh                  rewrites the files that differ
#   scripts/format.sh --check          changes nothing: lists the files that differ, exit 1 when any
#   scripts/format.sh [--check] FILE...   only those files
# CLANG_FORMAT names another clang-format; .clang-format is written for clang-format 14.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi

cf=${CLANG_FORMAT:-}
if [[ -z $cf ]]; then
  for c in clang-format-14 clang-format; do
    if command -v "$c" >/dev/null; then cf=$c; break; fi
  done
fi
if [[ -z $cf ]]; then
  echo "format.sh: clang-format não encontrado (apt-get install clang-format)" >&2
  exit 2
fi
versao=$("$cf" --version | sed -n 's/.* version \([0-9]*\)\..*/\1/p')
if [[ $versao != 14 ]]; then
  echo "format.sh: aviso: $cf é a versão ${versao:-?}; o formato foi ajustado na versão 14" >&2
fi

if (($# > 0)); then
  arquivos=("$@")
else
  pastas=()
  for d in src tests bench tools; do
    if [[ -d $d ]]; then pastas+=("$d"); fi
  done
  mapfile -t arquivos < <(find "${pastas[@]}" -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.cxx' \) | sort)
fi

if ((check == 0)); then
  printf '%s\0' "${arquivos[@]}" | xargs -0 -n 32 "$cf" -i --style=file
  exit 0
fi

diferentes=0
for f in "${arquivos[@]}"; do
  if ! "$cf" --style=file "$f" | cmp -s - "$f"; then
    echo "$f"
    diferentes=$((diferentes + 1))
  fi
done
if ((diferentes > 0)); then
  echo "format.sh: $diferentes arquivo(s) fora do formato; scripts/format.sh os corrige" >&2
  exit 1
fi
