#!/usr/bin/env bash
# Installs what is missing and builds everything into build/ (Release, Ninja when present).
# With --target NAME first, only that target and what it needs are built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target=()
if [ "${1:-}" = "--target" ]; then
    target=(--target "$2")
    shift 2
fi
bash "$root/scripts/install-deps.sh"

generator=()
if command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
# CI starts from an empty cache: compiling through ccache there only costs (docs/DEVELOPERS.md).
cache=()
if [ "${CI:-}" = "true" ]; then
    cache=(-DVZX_CCACHE=OFF)
fi
build="${VZX_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "${cache[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)" "${target[@]}"
