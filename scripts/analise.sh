#!/usr/bin/env bash
# Static analysis of the C++ sources with the checks this code passes clean:
#   scripts/analise.sh [cppcheck|clang-tidy|tudo] [--build DIR] [-j N] [--gera|--sem-gerar] [FILE...]
# cppcheck (2.10) takes its suppressions from scripts/cppcheck-suppressions.txt;
# clang-tidy (14) its checks from .clang-tidy. Both read DIR/compile_commands.json
# (default build/, configured by CMake); clang-tidy also needs the build's generated
# moc files, which it builds when some are missing (--gera: always; --sem-gerar: never).
# Exit 1 when a tool reports anything.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

qual=tudo
build=build
jobs=2
gerar=1
arquivos=()
while (($# > 0)); do
  case $1 in
    cppcheck | clang-tidy | tudo) qual=$1 ;;
    --build) build=$2; shift ;;
    -j) jobs=$2; shift ;;
    --sem-gerar) gerar=0 ;;
    --gera) gerar=2 ;;
    -j*) jobs=${1#-j} ;;
    -*) echo "Uso: $(basename "$0") [cppcheck|clang-tidy|tudo] [--build PASTA] [-j N] [--gera|--sem-gerar] [ARQUIVO...]" >&2; exit 2 ;;
    *) arquivos+=("$1") ;;
  esac
  shift
done
build=$(cd "$build" 2>/dev/null && pwd) || { echo "analise.sh: a pasta de build '$build' não existe" >&2; exit 2; }
if [[ ! -f $build/compile_commands.json ]]; then
  echo "analise.sh: $build/compile_commands.json não existe; configure com cmake -S . -B $build" >&2
  exit 2
fi

precisa() {
  command -v "$1" >/dev/null || { echo "analise.sh: $1 não encontrado (apt-get install $2)" >&2; exit 2; }
}

falhou=0

roda_cppcheck() {
  precisa cppcheck cppcheck
  local saida
  saida=$(mktemp)
  local alvo=(--project="$build/compile_commands.json" -i "$build")
  for f in "${arquivos[@]}"; do alvo+=("--file-filter=$(realpath "$f")"); done
  # cppcheck reads no system header: without Qt's, the .moc files that tests include would
  # stop at their check for moc's revision.
  cppcheck "${alvo[@]}" -j"$jobs" --quiet \
    --enable=warning,style,performance,portability --library=qt --inline-suppr \
    -DQ_MOC_OUTPUT_REVISION=68 \
    --suppressions-list=scripts/cppcheck-suppressions.txt \
    --template='{file}:{line}: {severity}: {message} [{id}]' 2>"$saida" || true
  if [[ -s $saida ]]; then
    cat "$saida"
    falhou=1
  fi
  rm -f "$saida"
}

roda_clang_tidy() {
  precisa clang-tidy clang-tidy
  local run
  run=$(command -v run-clang-tidy || command -v run-clang-tidy-14) \
    || { echo "analise.sh: run-clang-tidy não encontrado (apt-get install clang-tidy)" >&2; exit 2; }
  # The moc and resource files the sources include (CMake's clang-tidy target has
  # built them already).
  # Building them is slow even when they are up to date: only the first time (or with --gera).
  if ((gerar)); then
    local gerados faltam=0
    mapfile -t gerados < <(cmake --build "$build" --target help | sed -n 's/^\.\.\. \(.*_autogen\)$/\1/p')
    for g in "${gerados[@]}"; do
      [[ -n $(find "$build" -type d -name "$g" -print -quit) ]] || faltam=1
    done
    if ((faltam || gerar == 2)) && ((${#gerados[@]} > 0)); then
      cmake --build "$build" -j"$jobs" --target "${gerados[@]}" >/dev/null
    fi
  fi
  local filtro
  if ((${#arquivos[@]} > 0)); then
    filtro=()
    for f in "${arquivos[@]}"; do filtro+=("$(realpath "$f")"); done
  else
    filtro=("$top/(src|tests|bench|tools)/")
  fi
  local saida
  saida=$(mktemp)
  # run-clang-tidy asks for colours whatever the terminal: they go.
  "$run" -p "$build" -j"$jobs" -quiet -header-filter="$top/(src|tests|bench|tools)/" "${filtro[@]}" 2>/dev/null \
    | sed 's/\x1b\[[0-9;]*m//g' >"$saida" || true
  # Only the diagnostics: run-clang-tidy also echoes each command it ran.
  if grep -q -E ': (warning|error):' "$saida"; then
    grep -v -E '^(/usr/bin/)?clang-tidy(-14)? |^[0-9]+ warnings? generated|^Suppressed [0-9]+ warnings|^Use -header-filter' "$saida"
    falhou=1
  fi
  rm -f "$saida"
}

case $qual in
  cppcheck) roda_cppcheck ;;
  clang-tidy) roda_clang_tidy ;;
  tudo) roda_cppcheck; roda_clang_tidy ;;
esac
exit "$falhou"
