#!/usr/bin/env bash
# Builds and runs every test: the plain build, the same suites under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the Windows builds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --workflow --preset default
# The demo snapshot of the README's quick start, shown by telvix-dump.
cmake --build --preset demo
cmake --workflow --preset asan
# The Windows builds, each with the end-to-end suite under Wine: the shipping
# 32-bit one under the 32-bit loader, and the 64-bit one. The shipping build is
# never skipped: a machine that cannot run 32-bit programs stops here.
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "test.sh: this machine cannot run 32-bit programs (/usr/lib/wine/wine does not start), so the shipping win32 build cannot be tested" >&2
  exit 1
fi
cmake --preset win32 && cmake --build --preset win32
cmake --preset win64 && cmake --build --preset win64
ctest --preset wine
# The release zips: built twice the same, and the suite once more against the
# files unpacked from them.
bash scripts/test-package.sh
# The read-only cases skip as root; run them once more as an unprivileged
# user, from a copy of the builds that user can read wherever the tree lies:
# the Linux build, then each Windows one under Wine in a prefix of that user's.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  mkdir -p "$copy/home"
  cp build/default/Telvix build/default/libtmaccess.so build/default/alt/libalt_tmaccess.so \
    build/default/telvix_e2e_tests build/default/telvix-dump scripts/wine-prefix.sh "$copy"/
  for target in win64 win32; do
    mkdir -p "$copy/$target/alt"
    cp build/$target/Telvix.exe build/$target/tmaccess.dll build/$target/telvix-dump.exe \
      "$copy/$target/"
    cp build/$target/alt/alt_tmaccess.dll build/$target/alt/launch_exact.exe "$copy/$target/alt/"
  done
  chmod -R a+rX "$copy"
  chown 65534:65534 "$copy/home"
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$copy/home")
  TELVIX_E2E_BUILD_DIR="$copy" "${as_nobody[@]}" \
    "$copy"/telvix_e2e_tests --gtest_filter='*ReadOnly*' --gtest_brief=1
  "${as_nobody[@]}" bash "$copy/wine-prefix.sh" "$copy/home/wine-prefix"
  for target in win64 win32; do
    TELVIX_E2E_TARGET=$target TELVIX_E2E_WIN_DIR="$copy/$target" \
      WINEPREFIX="$copy/home/wine-prefix" WINEDEBUG=-all "${as_nobody[@]}" \
      "$copy"/telvix_e2e_tests --gtest_filter='*ReadOnly*' --gtest_brief=1
  done
fi
# A short pass of every fuzz target from its seed corpus.
bash scripts/fuzz.sh 10
