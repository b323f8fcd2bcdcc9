#!/usr/bin/env bash
# Makes the Wine prefix the Windows end-to-end suite runs in: a fresh 64-bit
# prefix, in which the 32-bit loader runs 32-bit programs as 64-bit Windows
# does, and a last-chance filter that finds no debugger to start, so that the
# program's own handling of an uncaught error runs as on a plain Windows.
# Usage: wine-prefix.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "$1")  # Wine takes only an absolute prefix
loader=${TELVIX_E2E_WINE:-/usr/lib/wine/wine64}
loader32=/usr/lib/wine/wine
export WINEPREFIX=$prefix WINEDEBUG=-all
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
"$WINESERVER" -k 2>/dev/null || true
rm -rf "$prefix"
# wineboot may report failures of parts the suite does not use (no display);
# the registry steps below show whether the prefix works.
"$loader" wineboot -i >/dev/null 2>&1 || true
# 32-bit programs read the registry's 32-bit view, which has an AeDebug key of
# its own, as on 64-bit Windows.
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
for view in 64 32; do
  "$loader" reg add "$key" /v Debugger /t REG_SZ /d 'C:\no-such-debugger.exe %ld %ld' /f \
    "/reg:$view" >/dev/null 2>&1
  "$loader" reg add "$key" /v Auto /t REG_SZ /d 1 /f "/reg:$view" >/dev/null 2>&1
done
"$WINESERVER" -w
# Read back by a program of each kind, which shows that both loaders run here.
"$loader" reg query "$key" /v Debugger 2>/dev/null | grep -q no-such-debugger
"$loader32" reg query "$key" /v Debugger 2>/dev/null | grep -q no-such-debugger
