#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when they are there.
set -euo pipefail
pkgs=(g++ cmake ninja-build ccache qt6-base-dev qt6-translations-l10n libsqlite3-dev libzip-dev qt6-webengine-dev zbar-tools poppler-utils libsodium-dev pkg-config imagemagick breeze-icon-theme libqt6svg6)
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
