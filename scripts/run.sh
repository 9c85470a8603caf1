#!/usr/bin/env bash
# Installs what is missing, builds, and starts the local content server with its sample content.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
echo "Starting the local content server with sample content (Ctrl-C stops it)."
# 8686 is where the application looks for its server unless the serverRoot setting says otherwise.
if [ $# -eq 0 ]; then set -- --port 8686; fi
exec build/DevServer/DevServer "$@"
