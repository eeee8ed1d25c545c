#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the twin host: two whiteboard
# controls side by side, as the two sides of a conversation.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
build="${VZX_BUILD_DIR:-$root/build}"
if [ ! -x "$build/host/vornazx-twin" ]; then
    echo "The twin host is not built yet: the libraries are built, there is nothing to start."
    exit 0
fi
exec "$build/host/vornazx-twin" "$@"
