#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite headless, then a short fuzz run of each reader of
# outside input (scripts/fuzz.sh; FUZZ_SECONDS=0 leaves it out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)
if [ "${FUZZ_SECONDS:-60}" != 0 ]; then bash scripts/fuzz.sh; fi
