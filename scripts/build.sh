#!/usr/bin/env bash
# Installs what is missing and builds everything into build/ (Release, Ninja when present).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

generator=()
if command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
build="${VZX_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
