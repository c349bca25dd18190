#!/usr/bin/env bash
# Runs a command with a display: the one there is, or else a virtual one
# (Xvfb) with a window manager (openbox), without which wine waits for
# every window it hides.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox >/dev/null 2>&1 &
  manager=$!
  sleep 1
  status=0
  "$@" || status=$?
  kill "$manager" 2>/dev/null || true
  exit "$status"' bash "$@"
