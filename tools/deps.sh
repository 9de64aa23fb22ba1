#!/usr/bin/env bash
# Installs the Debian packages Balcora needs to build and run; with --testes,
# also the tools the tests judge its output with. Does nothing when they are
# there.
set -euo pipefail
pkgs=(g++ cmake ninja-build ccache pkg-config qt6-base-dev qt6-translations-l10n libqt6svg6 libsqlite3-dev libzip-dev
  qt6-webengine-dev libsodium-dev
  # the window tests, built with the program, read the X server's own view of the windows
  libxcb1-dev fonts-dejavu-core fonts-liberation2 breeze-icon-theme)
if [ "${1:-}" = "--testes" ]; then
  pkgs+=(
    # readers we did not write: barcodes, printed PDFs, written images
    zbar-tools poppler-utils imagemagick
    # a shop's folder zipped and unzipped as people move it
    zip unzip
    # printed window images read back as text (the receipt)
    tesseract-ocr tesseract-ocr-por
    # the windows on a real X display with a window manager placing them (tools/sob_x.sh)
    xvfb openbox x11-utils
    # not used by the program: another desktop's fonts beside its own, which the layout test shows change nothing
    fonts-noto-core)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
