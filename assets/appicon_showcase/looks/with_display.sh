#!/bin/sh
# Runs a command where the 3D renderer has an X display: the session's when there is one, else a
# private virtual one. -displayfd lets the server pick a free display and name it once it takes
# connections: two builds picking a number at the same moment would otherwise race for one.
# A command that fails there is run once more on a fresh server, after the first server's log is
# shown: on a loaded build machine the renderer has once failed to open a display just named.
if [ -n "$DISPLAY" ]; then exec "$@"; fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vd-look-display.XXXXXX") || exit 1
server=
stop_server() {
  [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
  server=
}
trap 'stop_server; rm -rf "$scratch"' EXIT

# Starts a server and runs the command on it.
run_on_fresh_display() {
  # The last server's number must not be read as this one's.
  rm -f "$scratch/display"
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/server.log" &
  server=$!
  tries=0
  while [ ! -s "$scratch/display" ] && [ "$tries" -lt 600 ]; do
    if ! kill -0 "$server" 2>/dev/null; then
      echo "Xvfb did not start:" >&2
      cat "$scratch/server.log" >&2
      return 1
    fi
    tries=$((tries + 1))
    sleep 0.05
  done
  if [ ! -s "$scratch/display" ]; then
    echo "Xvfb named no display within 30 s" >&2
    return 1
  fi
  DISPLAY=":$(head -n1 "$scratch/display")" "$@"
}

run_on_fresh_display "$@" && exit 0
echo "the command failed on its virtual display; the server's log:" >&2
cat "$scratch/server.log" >&2
stop_server
run_on_fresh_display "$@"
