#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when they are there.
set -euo pipefail
pkgs=(g++ cmake ninja-build ccache qt6-base-dev qt6-translations-l10n libsqlite3-dev libzip-dev qt6-webengine-dev zbar-tools poppler-utils libsodium-dev pkg-config imagemagick
  fonts-dejavu-core fonts-liberation2 breeze-icon-theme libqt6svg6
  # the layout test on a real X display with a window manager placing the windows (tools/sob_x.sh)
  xvfb openbox x11-utils
  # not used by the program: another desktop's fonts beside its own, which the layout test shows change nothing
  fonts-noto-core)
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
