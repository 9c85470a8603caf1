#!/usr/bin/env bash
# Draws the shell's pictures (tab icons, subscribe button, first-use guide pages and overlays, list and banner
# placeholders, the banner shadow) into Resources/.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TMPDIR:-/tmp}/vorla-shell-art"
cmake -S tools/ShellArt -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
"$build/shell_art" Resources
