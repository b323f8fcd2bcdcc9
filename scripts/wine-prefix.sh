#!/usr/bin/env bash
# Makes a Wine prefix the Windows end-to-end suite runs in: a fresh 64-bit
# prefix, in which the 32-bit loader runs 32-bit programs as 64-bit Windows
# does. By default the last-chance filter finds no debugger to start, so that
# the program's own handling of an uncaught error runs as on a plain Windows.
# Given two programs, the filter starts the first for 64-bit processes and the
# second for 32-bit ones instead, as a registered debugger.
# Programs run in it as on a Russian Windows (ANSI code page 1251, the users'
# locale): the locale ru_RU.UTF-8 is compiled into PREFIX/locale, for
# LOCPATH=PREFIX/locale LC_ALL=ru_RU.UTF-8, without touching the system's.
# Usage: wine-prefix.sh PREFIX [DEBUGGER64 DEBUGGER32]
set -euo pipefail
prefix=$(realpath -m "$1")  # Wine takes only an absolute prefix
loader=${TELVIX_E2E_WINE:-/usr/lib/wine/wine64}
loader32=/usr/lib/wine/wine
export WINEPREFIX=$prefix WINEDEBUG=-all
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

# A debugger command line as the AeDebug key holds it: a Windows path, the
# process id and the event to signal.
debugger_command() {
  local path
  path=$(realpath -m "$1")
  printf '"Z:%s" %%ld %%ld' "${path//\//\\}"
}
debugger64='C:\no-such-debugger.exe %ld %ld'
debugger32=$debugger64
if [ $# -ge 3 ]; then
  debugger64=$(debugger_command "$2")
  debugger32=$(debugger_command "$3")
fi

"$WINESERVER" -k 2>/dev/null || true
rm -rf "$prefix"
mkdir -p "$prefix/locale"
localedef -i ru_RU -f UTF-8 "$prefix/locale/ru_RU.UTF-8"
# Set for Wine's programs only: this shell cannot take a locale from LOCPATH.
loader=(env LOCPATH="$prefix/locale" LC_ALL=ru_RU.UTF-8 "$loader")
loader32=(env LOCPATH="$prefix/locale" LC_ALL=ru_RU.UTF-8 "$loader32")
# wineboot may report failures of parts the suite does not use (no display);
# the registry steps below show whether the prefix works.
"${loader[@]}" wineboot -i >/dev/null 2>&1 || true
# 32-bit programs read the registry's 32-bit view, which has an AeDebug key of
# its own, as on 64-bit Windows.
key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
"${loader[@]}" reg add "$key" /v Debugger /t REG_SZ /d "$debugger64" /f /reg:64 >/dev/null 2>&1
"${loader[@]}" reg add "$key" /v Debugger /t REG_SZ /d "$debugger32" /f /reg:32 >/dev/null 2>&1
for view in 64 32; do
  "${loader[@]}" reg add "$key" /v Auto /t REG_SZ /d 1 /f "/reg:$view" >/dev/null 2>&1
done
"$WINESERVER" -w
# Read back by a program of each kind, which shows that both loaders run here.
"${loader[@]}" reg query "$key" /v Debugger 2>/dev/null | grep -qF "${debugger64%% *}"
"${loader32[@]}" reg query "$key" /v Debugger 2>/dev/null | grep -qF "${debugger32%% *}"
