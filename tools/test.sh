#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh --testes
bash tools/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600
