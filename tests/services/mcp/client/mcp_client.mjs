// Connects to an MCP server run as a child process over stdio, as an AI client does, then
// prints one JSON line: the tool names it lists and the answer of one tool call.
// Usage: node mcp_client.mjs <command> <script> <tool to call>
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [command, script, toolName] = process.argv.slice(2);
const client = new Client({ name: "vireldeck-test-client", version: "1.0.0" });
await client.connect(new StdioClientTransport({ command, args: [script], env: process.env }));
const server = client.getServerVersion();
const listed = await client.listTools();
const called = await client.callTool({ name: toolName, arguments: {} });
await client.ping();
console.log(JSON.stringify({ server, tools: listed.tools.map((tool) => tool.name), called }));
await client.close();
