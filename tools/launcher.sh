#!/usr/bin/env bash
# Installs what is missing, builds, and starts Stervio, the installation
# disc's launcher, from the disc laid out in build/Instalacao.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
exec build/Instalacao/Stervio "$@"
