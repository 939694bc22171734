// Connects to an MCP server run as a child process over stdio, as an AI client does, then
// prints one JSON line: the tool names it lists, their read-only hints, the answer of one tool
// call and, when a list of further calls is given, their answers in order, and the server's instructions.
// Usage: node mcp_client.mjs <command> <script> <tool to call> [JSON list of {name, arguments, timeoutMs?}]
// A call's timeoutMs replaces the SDK's default request time-out (60 s), which a video render outlasts.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [command, script, toolName, callsJson] = process.argv.slice(2);
const client = new Client({ name: "vireldeck-test-client", version: "1.0.0" });
await client.connect(new StdioClientTransport({ command, args: [script], env: process.env }));
const server = client.getServerVersion();
const listed = await client.listTools();
const called = await client.callTool({ name: toolName, arguments: {} });
const calls = [];
for (const call of JSON.parse(callsJson ?? "[]")) {
  try {
    const options = call.timeoutMs ? { timeout: call.timeoutMs } : undefined;
    calls.push(await client.callTool({ name: call.name, arguments: call.arguments ?? {} }, undefined, options));
  } catch (error) {
    calls.push({ rpcError: error.code ?? null, message: String(error.message) });
  }
}
await client.ping();
const readOnly = listed.tools.map((tool) => tool.annotations?.readOnlyHint ?? null);
const instructions = client.getInstructions() ?? null;
console.log(JSON.stringify({ server, instructions, tools: listed.tools.map((tool) => tool.name), readOnly, called, calls }));
await client.close();
