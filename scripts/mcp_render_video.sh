#!/usr/bin/env bash
# Starts the built program in a home of its own with the AI connection on, renders its starter
# Showcase (6.5 s) as a 1080p MP4 through the real MCP client over the shipped bridge, and checks
# the file with ffprobe. Prints the machine's load before and after beside the wall time, since
# other work on the machine slows the render. Run it under an X display, e.g.
#   xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" scripts/mcp_render_video.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
client="$root/tests/services/mcp/client"
[ -d "$client/node_modules/@modelcontextprotocol/sdk" ] || (cd "$client" && npm ci --no-audit --no-fund --loglevel=error)

home="$(mktemp -d)"
mkdir -p "$home/config/Vireldeck" "$home/runtime"
chmod 700 "$home/runtime"
printf '[General]\ntessaryn_mcp_autostart=true\n' >"$home/config/Vireldeck/Vireldeck.ini"
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
  XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" VIRELDECK_MCP_PORT=0 \
  "$build/bin/vireldeck" >"$home/program.log" 2>&1 &
program=$!
trap 'kill "$program" 2>/dev/null; wait "$program" 2>/dev/null; rm -rf "$home"' EXIT

for _ in $(seq 1 900); do
  grep -q 'the 3D scene is on screen' "$home/program.log" 2>/dev/null && [ -s "$home/.vireldeck/mcp.json" ] && break
  sleep 0.2
done
[ -s "$home/.vireldeck/mcp.json" ] || { echo "the program's AI connection did not start" >&2; exit 1; }

echo "load before: $(uptime)"
answer="$(HOME="$home" node "$client/render_video.mjs" node "$root/assets/mcp/tessaryn_stdio_bridge.mjs" 1080p)"
echo "load after:  $(uptime)"
echo "$answer"
file="$(printf '%s' "$answer" | jq -r '.answer.path')"
if ffprobe -v error -select_streams v:0 -count_frames \
  -show_entries stream=codec_name,width,height,nb_read_frames,duration -of json "$file"; then
  echo "ffprobe: the file reads cleanly"
else
  echo "ffprobe: the file does not read" >&2
  exit 1
fi
