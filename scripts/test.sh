#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless. With
# VZX_SANITIZE=1 the whole suite then runs a second time from a Debug build with
# AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on) in build-sanitize/; the
# fuzz targets' corpus replays are among its tests. Any report fails the test that caused it,
# and so the run. Each stage prints its wall and processor seconds (docs/DEVELOPERS.md).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/stage-times.sh"

stage install bash "$root/scripts/install-deps.sh"
stage release-build bash "$root/scripts/build.sh"
build="${VZX_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
stage release-tests ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" \
    --timeout 600

if [ "${VZX_SANITIZE:-0}" != "1" ]; then
    exit 0
fi
sanitize="${VZX_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
stage sanitize-build env VZX_BUILD_DIR="$sanitize" bash "$root/scripts/build.sh" \
    -DCMAKE_BUILD_TYPE=Debug -DVZX_SANITIZE=ON -DVZX_BUILD_BENCH=OFF
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
stage sanitize-tests ctest --test-dir "$sanitize" --output-on-failure --parallel "$(nproc)" \
    --timeout 900
