#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with. Idempotent and non-interactive:
# packages already present are left alone, so a second run costs one dpkg query.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache time
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins
  qt6-webengine-dev qt6-pdf-dev qt6-positioning-dev qt6-sensors-dev qt6-websockets-dev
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

# A fresh machine often runs its own package updates at boot and holds the package manager's locks for minutes:
# setup waits for them (SETUP_LOCK_TIMEOUT seconds at most) instead of failing at once. apt-get waits for dpkg's
# lock itself but silently, and not at all for the package lists' lock that `apt-get update` takes.
lock_timeout=${SETUP_LOCK_TIMEOUT:-900}
lock_files=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock)

package_manager_busy() {
  local f
  for f in "${lock_files[@]}"; do
    [ -e "$f" ] || continue
    awk -v inode="$(stat -c %i "$f")" '$2 != "->" { split($6, id, ":"); if (id[3] == inode) held = 1 }
      END { exit !held }' /proc/locks && return 0
  done
  return 1
}

wait_for_package_manager() {
  package_manager_busy || return 0
  echo "setup: another package manager holds its lock (a fresh machine's own updates?); waiting up to ${lock_timeout} s"
  local deadline=$((SECONDS + lock_timeout))
  while package_manager_busy; do
    if [ $SECONDS -ge $deadline ]; then echo "setup: the lock is still held after ${lock_timeout} s"; return 0; fi
    sleep 2
  done
  echo "setup: the lock is free after $((SECONDS + lock_timeout - deadline)) s"
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  export DEBIAN_FRONTEND=noninteractive
  apt_wait=(-o "DPkg::Lock::Timeout=${lock_timeout}")
  wait_for_package_manager
  $sudo apt-get "${apt_wait[@]}" update -qq
  wait_for_package_manager
  $sudo apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
