#!/usr/bin/env bash
# The release as users get it: builds the win32 package, builds it once more
# in another folder and compares the zips byte for byte, checks what the zip
# holds, and runs the end-to-end suite under 32-bit Wine against the files
# unpacked from it, the symbol files beside them and the stand-in that tests
# put there. Runs after the Windows builds and the wine-labelled tests.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(Telvix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=Telvix-$version-win32.zip
symbols=Telvix-$version-win32-symbols.zip

cmake --build --preset win32 --target package >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Built the same every time: a second build folder gives the same zips.
cmake --preset win32 -B "$work/second build" >/dev/null
cmake --build "$work/second build" --target package >/dev/null
for file in "$zip" "$symbols"; do
  if ! cmp -s "build/win32/$file" "$work/second build/$file"; then
    echo "test-package.sh: $file differs between two builds of the same commit" >&2
    exit 1
  fi
done
echo "test-package.sh: two builds give the same $zip and $symbols"

# What the zip holds, and nothing else: never the stand-in tmaccess.dll.
shipped=$work/shipped
mkdir -p "$shipped"
/usr/bin/python3 - "build/win32/$zip" <<'PYTHON'
import sys, zipfile
names = sorted(zipfile.ZipFile(sys.argv[1]).namelist())
expected = ["README.txt", "Telvix.example.ini", "Telvix.exe", "telvix-dump.exe"]
if names != expected:
    sys.exit(f"test-package.sh: the zip holds {names}, not {expected}")
PYTHON
(cd "$shipped" && unzip -q "$OLDPWD/build/win32/$zip" && unzip -q "$OLDPWD/build/win32/$symbols")

# The suite's helpers beside the shipped files: the stand-in, the test
# libraries and programs, the probes.
cp build/win32/tmaccess.dll build/win32/cp1251_table.exe build/win32/profile_probe.exe \
  build/win32/version_probe.exe "$shipped/"
cp -r build/win32/alt "$shipped/alt"
TELVIX_E2E_TARGET=win32 TELVIX_E2E_WIN_DIR="$shipped" build/default/telvix_e2e_tests --gtest_brief=1
