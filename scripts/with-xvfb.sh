#!/usr/bin/env bash
# Runs a command on a display of its own: starts Xvfb on a free display number, a small window
# manager (openbox) when installed, runs the command with DISPLAY set and Qt on its X11
# platform, and stops both afterwards. Used by the tests that drive the program through a real
# X server (focus, pointer grabs and window stacking are the server's and the window manager's).
#
#   scripts/with-xvfb.sh [--size WxH] COMMAND [ARGS...]
#
# Without Xvfb the command runs without a display (DISPLAY unset); such tests skip themselves
# and say why. A GoogleTest listing (--gtest_list_tests) needs no display and gets none.
set -uo pipefail

size=1600x1000
if [ "${1:-}" = "--size" ]; then
    size="$2"
    shift 2
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--size WxH] COMMAND [ARGS...]" >&2
    exit 2
fi

for arg in "$@"; do
    if [ "$arg" = "--gtest_list_tests" ]; then
        exec "$@"
    fi
done

if ! command -v Xvfb >/dev/null; then
    echo "with-xvfb: Xvfb is not installed (scripts/install-deps.sh installs it): running without a display" >&2
    unset DISPLAY
    exec "$@"
fi

workdir="$(mktemp -d "${TMPDIR:-/tmp}/vzx-xvfb.XXXXXX")"
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display number and writes it to the descriptor it is given.
exec {numfd}>"$workdir/display"
Xvfb -displayfd "$numfd" -screen 0 "${size}x24" -nolisten tcp -noreset \
    >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {numfd}>&-
for _ in $(seq 1 200); do
    [ -s "$workdir/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "with-xvfb: Xvfb did not start:" >&2
        cat "$workdir/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
number="$(tr -d '[:space:]' <"$workdir/display")"
if [ -z "$number" ]; then
    echo "with-xvfb: Xvfb gave no display number" >&2
    exit 1
fi
export DISPLAY=":$number"
export QT_QPA_PLATFORM=xcb

if command -v openbox >/dev/null; then
    # An empty configuration folder: openbox's defaults, whatever the user's settings are.
    XDG_CONFIG_HOME="$workdir" openbox --sm-disable >"$workdir/wm.log" 2>&1 &
    wm_pid=$!
fi

"$@"
status=$?
exit "$status"
