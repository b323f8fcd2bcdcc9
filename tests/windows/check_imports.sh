#!/usr/bin/env bash
# Checks a Windows build of Telvix.exe: a console program that imports from
# tmaccess.dll exactly the given names and otherwise only system libraries,
# so that nothing but tmaccess.dll has to lie beside it.
# Usage: check_imports.sh OBJDUMP EXE NAME...
set -euo pipefail
objdump=$1 exe=$2
shift 2
dump=$("$objdump" -p "$exe")

expected=$(printf '%s\n' "$@" | sort)
actual=$(awk '/DLL Name:/ { dll = tolower($3) }
              dll == "tmaccess.dll" && $1 ~ /^[0-9a-f]+$/ && NF == 3 { print $3 }' <<<"$dump" | sort)
if [ "$actual" != "$expected" ]; then
  echo "imports from tmaccess.dll differ:"; diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

others=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$dump" | sort -u | grep -v '^tmaccess.dll$' || true)
for dll in $others; do
  case $dll in
    kernel32.dll | msvcrt.dll | user32.dll) ;;
    *) echo "imports from $dll, which is no system library"; exit 1 ;;
  esac
done

grep -q 'Subsystem[[:space:]]*00000003' <<<"$dump" || { echo "not a console program"; exit 1; }
echo "ok: $(echo "$actual" | tr '\n' ' ')"
