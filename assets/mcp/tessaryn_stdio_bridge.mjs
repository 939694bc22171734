#!/usr/bin/env node
// Relays MCP over standard input and output to the Vireldeck endpoint on this machine. Each
// line on stdin is one JSON-RPC message; it is posted to the URL named in ~/.vireldeck/mcp.json
// with that file's bearer token, and the answer is written to stdout as one line. Messages are
// relayed one at a time, in order, each as it was sent: a request that may have reached the
// program is never sent again (a render runs once), and the wait for its answer has no time limit
// of its own (a video takes as long as it takes). Needs Node.js 18 or later.
import { request as httpRequest } from "node:http";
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

// One POST on a connection of its own (a kept-alive one the server has closed would fail a
// request that may already be under way). Resolves with the status and the body; rejects with
// `connected` telling whether the request could have reached the server.
function send(target, body) {
  return new Promise((resolve, reject) => {
    const url = new URL(target.url);
    let connected = false;
    const request = httpRequest(
      {
        hostname: url.hostname,
        port: url.port,
        path: url.pathname + url.search,
        method: "POST",
        agent: false,
        headers: {
          "content-type": "application/json",
          accept: "application/json, text/event-stream",
          authorization: `Bearer ${target.token}`,
          "content-length": Buffer.byteLength(body),
        },
      },
      (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => resolve({ status: response.statusCode, text: Buffer.concat(chunks).toString("utf8") }));
        response.on("error", (error) => reject(Object.assign(error, { connected: true })));
      },
    );
    request.on("socket", (socket) => {
      if (socket.connecting) socket.once("connect", () => (connected = true));
      else connected = true;
    });
    request.on("error", (error) => reject(Object.assign(error, { connected })));
    request.end(body);
  });
}

// The answer of the running program, or null when none is running. A program that refused the
// connection or the token (a restart gives a new port and token) did not see the request: the
// endpoint file is read again and the request sent once more.
async function post(body) {
  for (let attempt = 0; attempt < 2; ++attempt) {
    if (!endpoint) endpoint = await readEndpoint();
    if (!endpoint) return null;
    let response;
    try {
      response = await send(endpoint, body);
    } catch (error) {
      if (error.connected) throw error;
      endpoint = null;
      continue;
    }
    if (response.status !== 401 || attempt === 1) return response;
    endpoint = null;
  }
  return null;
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
  } catch (error) {
    if (id !== undefined && id !== null) {
      const message = `The connection to Vireldeck broke before it answered (${error.code ?? error.message}); the request may still have run, so it was not sent again.`;
      write({ jsonrpc: "2.0", id, error: { code: -32000, message } });
    }
    return;
  }
  if (!response) {
    if (id !== undefined && id !== null) write({ jsonrpc: "2.0", id, error: { code: -32000, message: notRunning } });
    return;
  }
  const text = response.text;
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
