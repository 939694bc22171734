#!/usr/bin/env bash
# Runs a test on an X display of its own, so suites that drive the whole program's window (focus,
# keys, clicks at screen positions, windows stacked where the program shows its own) can run
# beside each other and beside the suites that share the display ctest runs under.
#   run_on_own_display.sh COMMAND [ARGUMENT...]
set -uo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vd-display.XXXXXX")
# -displayfd: the server picks a free display and names it once it takes connections, where
# choosing a number here would race other servers starting at the same moment. -terminate: the
# server also goes when its last client does, should this script be killed before its clean-up.
Xvfb -displayfd 3 -terminate -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/server.log" &
server=$!
cleanup() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 600); do
  [ -s "$scratch/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$scratch/server.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$scratch/display" ]; then
  echo "Xvfb named no display within 30 s" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$scratch/display")"
"$@"
