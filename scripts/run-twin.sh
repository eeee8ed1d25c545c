#!/usr/bin/env bash
# Installs what is missing, builds the twin host (only it and the libraries it needs; the test
# command builds the rest) and starts it: two whiteboard controls side by side, as the two
# sides of a conversation.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" --target vornazx-twin
build="${VZX_BUILD_DIR:-$root/build}"
exec "$build/host/vornazx-twin" "$@"
