#!/usr/bin/env bash
# Installs what is missing, builds, and runs the application against its sample content (served in process).
# With a display it opens the application's window; without one it takes the headless picture tour and says
# where the pictures are. Extra arguments go to the program (see `build/Classes/vorla --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting Vorla with its sample content (close the window to end it)."
  exec build/Classes/vorla --demo "$@"
fi
shots="${VORLA_SHOTS:-$PWD/build/shots}"
echo "No display: taking the picture tour into $shots"
build/Classes/vorla --demo --shots "$shots" "$@"
echo "Pictures of the launch screen and the four tabs are in $shots"
