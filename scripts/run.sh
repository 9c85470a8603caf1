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
mkdir -p "$shots"
started="$(mktemp)"
build/Classes/vorla --demo --shots "$shots" "$@"
taken="$(find "$shots" -maxdepth 1 -name '*.png' -newer "$started" | wc -l)"
rm -f "$started"
echo "The tour took $taken pictures: the launch screen and the four tabs, the five channel pages and the search," \
  "the subscriptions, an article page with its sheets and comments, the login, registration and password reset," \
  "the \"我\" tab logged out and in with its settings, history, messages and collections, the activities with" \
  "their check-ins and public fitness. They are in $shots"
