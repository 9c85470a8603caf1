#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with. Idempotent and non-interactive:
# packages already present are left alone, so a second run costs one dpkg query.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache time
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins
  qt6-webengine-dev qt6-pdf-dev qt6-positioning-dev qt6-sensors-dev qt6-httpserver-dev qt6-websockets-dev
  libqt6sql6-sqlite
  qt6-multimedia-dev gstreamer1.0-plugins-good
  libsqlite3-dev libsqlitecpp-dev libplist-dev libicu-dev libgif-dev
  fonts-noto-cjk fonts-noto-color-emoji libjs-jquery
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
  clang libclang-rt-dev lld
  qtkeychain-qt6-dev gnome-keyring dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
