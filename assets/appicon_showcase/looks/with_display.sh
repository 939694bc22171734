#!/bin/sh
# Runs a command where the 3D renderer has an X display: the session's when there is one, else a
# private virtual one.
if [ -n "$DISPLAY" ]; then exec "$@"; fi
exec xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" "$@"
