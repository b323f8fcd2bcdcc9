#!/usr/bin/env bash
# Builds Telvix and the stand-in access library, then takes one snapshot with
# the sample configuration in demo/Telvix.ini.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset demo
