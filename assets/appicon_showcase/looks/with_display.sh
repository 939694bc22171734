#!/bin/sh
# Runs a command where the 3D renderer has an X display: the session's when there is one, else a
# private virtual one. -displayfd lets the server pick a free display and name it once it takes
# connections: two builds picking a number at the same moment would otherwise race for one.
if [ -n "$DISPLAY" ]; then exec "$@"; fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vd-look-display.XXXXXX") || exit 1
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
tries=0
while [ ! -s "$scratch/display" ] && [ "$tries" -lt 600 ]; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$scratch/server.log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.05
done
if [ ! -s "$scratch/display" ]; then
  echo "Xvfb named no display within 30 s" >&2
  exit 1
fi
DISPLAY=":$(head -n1 "$scratch/display")" "$@"
