#!/usr/bin/env bash
# Builds and runs every test: the plain build, then the same suites under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --workflow --preset default
cmake --workflow --preset asan
