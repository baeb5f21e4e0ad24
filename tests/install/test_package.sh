#!/usr/bin/env bash
# cpack -G DEB: the package's name and version, its files and its dependencies.
source "$(dirname "$0")/lib.sh"

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$TMP" >"$TMP/cpack.log" 2>&1
check "cpack -G DEB" test $? -eq 0
deb="$(ls "$TMP"/qdx_*.deb 2>/dev/null | head -1)"
check "package file qdx_*.deb" test -s "$deb"
[[ -s "$deb" ]] || { cat "$TMP/cpack.log"; finish; }

check "package name" test "$(dpkg-deb -f "$deb" Package)" = qdx
check "package version" test "$(dpkg-deb -f "$deb" Version)" = "$(sed -n 's/^project(qdx VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")"

conteudo="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/qdx ./usr/bin/qdx-pdf ./usr/bin/qdx-planilha ./usr/share/qdx/qdx.sql ./usr/share/qdx/sample.sql ./usr/share/qdx/esquema.txt \
         ./usr/share/qdx/create-database ./usr/share/qdx/upgrade/002.sql ./usr/share/applications/qdx.desktop \
         ./usr/share/icons/hicolor/scalable/apps/qdx.svg ./usr/share/doc/qdx/copyright \
         ./usr/share/doc/qdx/changelog.Debian.gz; do
  check "package holds $f" grep -qx "$f" <<<"$conteudo"
done
versao="$(dpkg-deb -f "$deb" Version)"
doc() { dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/doc/qdx/$1"; }
check "copyright in the machine-readable format" grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' <(doc copyright)
check "changelog of this version" grep -q "^qdx ($versao) " <(doc changelog.Debian.gz | gunzip)
check "only /usr" test -z "$(grep -v '^\./$\|^\./usr' <<<"$conteudo")"
check "programs executable" test "$(dpkg-deb -c "$deb" | awk '$6 ~ /^\.\/usr\/bin\// {print substr($1, 4, 1)}' | sort -u)" = x

depends="$(dpkg-deb -f "$deb" Depends)"
for p in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins libfbclient2 firebird3.0-server-core firebird3.0-utils \
         fonts-liberation qt6-translations-l10n libpodofo0.9.8 libssl3 libp11-3 libxlsxwriter4 libminizip1; do
  check "depends on $p" grep -qw -- "$p" <<<"${depends//,/ }"
done
# Every library the programs load comes from a package it depends on.
for lib in $(ldd "$BUILD/qdx" "$BUILD/qdx-pdf" "$BUILD/qdx-planilha" | awk '/libQt6|libfbclient|libpodofo|libcrypto|libp11|libxlsxwriter|libminizip/ {print $3}' | sort -u); do
  pacote="$(dpkg -S "$(readlink -f "$lib")" 2>/dev/null | cut -d: -f1 | head -1)"
  [[ "$pacote" == libqt6dbus6 ]] && continue     # pulled in by libqt6gui6
  check "$(basename "$lib") from a dependency ($pacote)" grep -qw -- "$pacote" <<<"${depends//,/ }"
done

finish
