#!/usr/bin/env bash
# Derives the table by which a UTF-16 configuration file is converted to
# Windows-1251 on Linux: the 32-bit probe cp1251_table.exe asks the system's
# own conversion (WideCharToMultiByte) about every character, under Wine, and
# its answer becomes src/config/cp1251_from_unicode.inc.
# Usage: derive-cp1251-table.sh [WINEPREFIX]  (builds the win32 preset first)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset win32 >/dev/null && cmake --build --preset win32 --target cp1251_table >/dev/null
prefix=${1:-$(mktemp -d)/prefix}
[ -d "$prefix" ] || bash scripts/wine-prefix.sh "$prefix"
WINEPREFIX=$(realpath "$prefix") WINEDEBUG=-all /usr/lib/wine/wine build/win32/cp1251_table.exe |
  tr -d '\r' >src/config/cp1251_from_unicode.inc
echo "wrote src/config/cp1251_from_unicode.inc: $(grep -c '^{' src/config/cp1251_from_unicode.inc) characters"
