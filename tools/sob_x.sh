#!/usr/bin/env bash
# Runs a program under a real X display with a window manager placing its
# windows: starts Xvfb on a free display at the screen size asked for, starts
# openbox on it, waits until the manager has taken the screen, runs the
# program with QT_QPA_PLATFORM=xcb, then stops both.
# Usage: sob_x.sh LARGURAxALTURA program [arguments...]
# Without Xvfb it says so and ends with 77, which ctest reads as skipped.
# On a loaded machine either may be slow to come up: each is waited for as
# long as it keeps running (up to two minutes), and a start that fails is
# tried again before giving up. The program finds the window manager's
# process id in GERENCIADOR_PID (a test may hold the manager still for a
# while, as a busy computer does).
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
para() {  # stops a process we started (held still or not) and waits for its end
  [ -n "$1" ] && kill "$1" 2>/dev/null && kill -CONT "$1" 2>/dev/null
  [ -n "$1" ] && wait "$1" 2>/dev/null
  return 0
}
termina() {
  para "$wm_pid"
  para "$xvfb_pid"
  rm -rf "$tmp"
}
trap termina EXIT
trap 'exit 1' INT TERM HUP PIPE

# Waits until the command succeeds, while the process lives, for at most
# the seconds given.
espera() {
  local pid=$1 segundos=$2
  shift 2
  local fim=$((SECONDS + segundos))
  while [ "$SECONDS" -lt "$fim" ]; do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || { "$@"; return; }
    sleep 0.1
  done
  "$@"
}
tem_display() { [ -s "$tmp/display" ]; }
tem_gerente() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

inicia() {
  # Xvfb picks a free display itself and writes its number once it listens.
  : >"$tmp/display"
  Xvfb -displayfd 3 -screen 0 "${tela}x24" -dpi 96 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if ! espera "$xvfb_pid" 120 tem_display; then
    echo "Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$tmp/display")"
  # openbox with its own defaults, whatever configuration the user keeps.
  HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" openbox --sm-disable >"$tmp/wm.log" 2>&1 &
  wm_pid=$!
  # A window manager that has taken the screen names itself on the root window.
  if ! espera "$wm_pid" 120 tem_gerente; then
    echo "the window manager did not start:" >&2
    cat "$tmp/wm.log" >&2
    return 1
  fi
}

for tentativa in 1 2 3; do
  inicia && break
  para "$wm_pid"
  para "$xvfb_pid"
  wm_pid=""
  xvfb_pid=""
  if [ "$tentativa" = 3 ]; then
    echo "gave up after $tentativa tries" >&2
    exit 1
  fi
  echo "trying again ($((tentativa + 1)) of 3)" >&2
  sleep "$tentativa"
done

GERENCIADOR_PID=$wm_pid QT_QPA_PLATFORM=xcb "$@"
