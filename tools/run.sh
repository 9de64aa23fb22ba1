#!/usr/bin/env bash
# Installs what is missing, builds, and starts Balcora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
# The build lays out the program folder build/Balcora with the delivered
# database files (never over an existing shop) and the program itself.
exec build/Balcora/Balcora "$@"
