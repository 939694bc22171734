#!/usr/bin/env node
// Relays MCP over standard input and output to the Vireldeck endpoint on this machine. Each
// line on stdin is one JSON-RPC message; it is posted to the URL named in ~/.vireldeck/mcp.json
// with that file's bearer token, and the answer is written to stdout as one line. Messages are
// relayed one at a time, in order. Needs Node.js 18 or later (fetch).
import { readFile } from "node:fs/promises";
import { homedir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";

const home = process.env.HOME || process.env.USERPROFILE || homedir();
const endpointPath = join(home, ".vireldeck", "mcp.json");
const notRunning = "Vireldeck is not running, or its MCP server is off: start it from the AI Connection dialog.";

async function readEndpoint() {
  try {
    const value = JSON.parse(await readFile(endpointPath, "utf8"));
    if (typeof value.url !== "string" || typeof value.token !== "string") return null;
    // Only ever send the token to this machine.
    if (!/^http:\/\/127\.0\.0\.1:\d+\//.test(value.url)) return null;
    return value;
  } catch {
    return null;
  }
}

let endpoint = null;

async function post(body) {
  if (!endpoint) endpoint = await readEndpoint();
  if (!endpoint) return null;
  return fetch(endpoint.url, {
    method: "POST",
    headers: {
      "content-type": "application/json",
      accept: "application/json, text/event-stream",
      authorization: `Bearer ${endpoint.token}`,
    },
    body,
  });
}

function write(message) {
  process.stdout.write(JSON.stringify(message) + "\n");
}

function idOf(text) {
  try {
    const value = JSON.parse(text);
    return value && typeof value === "object" && !Array.isArray(value) && "id" in value ? value.id : undefined;
  } catch {
    return undefined;
  }
}

async function relay(line) {
  const id = idOf(line);
  let response = null;
  try {
    response = await post(line);
    // A restarted server has a new token and maybe a new port: read the file again once.
    if (!response || response.status === 401) {
      endpoint = null;
      response = await post(line);
    }
  } catch {
    endpoint = null;
    try {
      response = await post(line);
    } catch {
      response = null;
    }
  }
  if (!response) {
    if (id !== undefined && id !== null) write({ jsonrpc: "2.0", id, error: { code: -32000, message: notRunning } });
    return;
  }
  const text = await response.text();
  if (response.status === 202 || text.length === 0) return;
  let answer;
  try {
    answer = JSON.parse(text);
  } catch {
    answer = null;
  }
  if (!answer || typeof answer !== "object") {
    if (id !== undefined && id !== null) {
      write({ jsonrpc: "2.0", id, error: { code: -32603, message: `HTTP ${response.status}: ${text}` } });
    }
    return;
  }
  // Errors the endpoint answers before reading the request carry a null id: give the client its own.
  if (answer.id === null && id !== undefined && id !== null) answer.id = id;
  write(answer);
}

const lines = createInterface({ input: process.stdin, crlfDelay: Infinity });
let chain = Promise.resolve();
lines.on("line", (line) => {
  if (line.trim().length === 0) return;
  chain = chain.then(() => relay(line)).catch(() => {});
});
lines.on("close", () => {
  chain.then(() => process.exit(0));
});
