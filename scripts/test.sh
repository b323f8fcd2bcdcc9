#!/usr/bin/env bash
# Builds and runs every test: the plain build, then the same suites under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --workflow --preset default
cmake --workflow --preset asan
# The read-only cases skip as root; run them once more as an unprivileged user.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    build/default/telvix_e2e_tests --gtest_filter='*ReadOnly*' --gtest_brief=1
fi
