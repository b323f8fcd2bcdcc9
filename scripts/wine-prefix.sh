#!/usr/bin/env bash
# Makes the Wine prefix the Windows end-to-end suite runs in: a fresh prefix,
# and a last-chance filter that finds no debugger to start, so that the
# program's own handling of an uncaught error runs as on a plain Windows.
set -euo pipefail
prefix=$(realpath -m "$1")  # Wine takes only an absolute prefix
loader=${TELVIX_E2E_WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=$prefix WINEDEBUG=-all
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
"$WINESERVER" -k 2>/dev/null || true
rm -rf "$prefix"
# wineboot may report failures of parts the suite does not use (no display,
# no 32-bit loader); the registry steps below show whether the prefix works.
"$loader" wineboot -i >/dev/null 2>&1 || true
"$loader" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
  /v Debugger /t REG_SZ /d 'C:\no-such-debugger.exe %ld %ld' /f >/dev/null 2>&1
"$loader" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
  /v Auto /t REG_SZ /d 1 /f >/dev/null 2>&1
"$WINESERVER" -w
"$loader" reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
  2>/dev/null | grep -q no-such-debugger
