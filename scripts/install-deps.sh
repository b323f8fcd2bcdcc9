#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is
# missing. Safe to run again: it does nothing when all are there.
set -euo pipefail

# wine32:i386 runs the shipping 32-bit Telvix.exe; it needs the i386
# architecture beside the machine's own. locales brings the Russian locale the
# Windows builds run in under Wine; python3-pefile reads their resources back.
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev binutils clang-format
  clang libclang-rt-14-dev mingw-w64 wine64 wine32:i386 locales python3-pefile)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

new_architecture=false
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture"
  "${sudo[@]}" dpkg --add-architecture i386
  new_architecture=true
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && ! $new_architecture && exit 0

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
