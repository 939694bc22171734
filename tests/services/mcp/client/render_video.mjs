// Renders the open Showcase as an MP4 through the real MCP client over the shipped bridge, as an
// agent does, and prints one JSON line: the call's wall time, whether it came back within the
// client's default request time-out, and the tool's answer. The call itself is allowed an hour,
// so a slow render is measured rather than cut off.
// Usage: node render_video.mjs <command> <bridge script> [resolution]
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { DEFAULT_REQUEST_TIMEOUT_MSEC } from "@modelcontextprotocol/sdk/shared/protocol.js";

const [command, script, resolution = "1080p"] = process.argv.slice(2);
const client = new Client({ name: "vireldeck-render-check", version: "1.0.0" });
await client.connect(new StdioClientTransport({ command, args: [script], env: process.env }));
const showcase = await client.callTool({ name: "get_showcase", arguments: {} });
const settings = showcase.structuredContent?.timeline?.settings ?? {};
const start = performance.now();
const answer = await client.callTool(
  { name: "render_appicon_showcase", arguments: { format: "mp4", resolution } },
  undefined,
  { timeout: 3600000 },
);
const seconds = (performance.now() - start) / 1000;
console.log(
  JSON.stringify({
    seconds,
    defaultTimeoutSeconds: DEFAULT_REQUEST_TIMEOUT_MSEC / 1000,
    withinDefaultTimeout: seconds * 1000 < DEFAULT_REQUEST_TIMEOUT_MSEC,
    durationMs: settings.duration ?? null,
    answer: answer.structuredContent ?? answer,
  }),
);
await client.close();
