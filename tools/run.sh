#!/usr/bin/env bash
# Installs what is missing, builds, and starts Balcora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
echo "Balcora: compilado; a janela principal ainda não existe nesta versão."
