#!/usr/bin/env bash
# Installs what is missing, builds, and starts the local content server with its sample content.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
echo "Starting the local content server with sample content (Ctrl-C stops it)."
exec build/DevServer/DevServer "$@"
