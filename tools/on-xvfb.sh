#!/bin/sh
# Runs a command on an Xvfb display of its own, under a session bus of its
# own, and leaves neither running:
#   tools/on-xvfb.sh COMMAND [ARG...]
# Without a session bus, libdbus would start one for the display (through
# dbus-launch) that outlives both.
set -eu
if [ "${1:-}" != --on-own-bus ]; then
  exec dbus-run-session -- "$0" --on-own-bus "$@"
fi
shift
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
waited=0
while [ ! -s "$display_file" ]; do
  if [ "$waited" -ge 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "on-xvfb.sh: Xvfb did not start" >&2
    rm -f "$display_file"
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
done
status=0
DISPLAY=":$(cat "$display_file")" QT_QPA_PLATFORM=xcb "$@" || status=$?
kill "$xvfb"
wait "$xvfb" || true
rm -f "$display_file"
exit "$status"
