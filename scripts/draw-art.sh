#!/usr/bin/env bash
# Redraws every picture the project makes itself (shell pictures, placeholders, share icons, the loading
# animation) into Resources/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build build --target vorla_art_images
