#!/usr/bin/env bash
# Runs a program under a real X display with a window manager placing its
# windows: starts Xvfb on a free display at the screen size asked for, starts
# openbox on it, waits until the manager has taken the screen, runs the
# program with QT_QPA_PLATFORM=xcb, then stops both.
# Usage: sob_x.sh LARGURAxALTURA program [arguments...]
# Without Xvfb it says so and ends with 77, which ctest reads as skipped.
set -u
tela=$1
shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi
for p in openbox xprop; do
  if ! command -v "$p" >/dev/null 2>&1; then
    echo "$p is not installed (tools/deps.sh installs it)" >&2
    exit 1
  fi
done

tmp=$(mktemp -d)
xvfb_pid=""
wm_pid=""
termina() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap termina EXIT
trap 'exit 1' INT TERM HUP PIPE

# Xvfb picks a free display itself and writes its number once it listens.
Xvfb -displayfd 3 -screen 0 "${tela}x24" -dpi 96 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$tmp/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/display")"

# openbox with its own defaults, whatever configuration the user keeps.
HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm_pid=$!
# A window manager that has taken the screen names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "the window manager did not start:" >&2
  cat "$tmp/wm.log" >&2
  exit 1
fi

QT_QPA_PLATFORM=xcb "$@"
