#!/usr/bin/env node
// Relays MCP over standard input and output to the Vireldeck endpoint on this machine. Each
// line on stdin is one JSON-RPC message; it is posted to the URL named in ~/.vireldeck/mcp.json
// with that file's bearer token, and the answer is written to stdout as one line. Messages are
// relayed one at a time, in order, each as it was sent: a request that may have reached the
// program is never sent again (a render runs once), and the wait for its answer has no time limit
// of its own (a video takes as long as it takes). Before a request goes out, the server it would
// reach shows on that very connection that it holds the file's token, without being sent it: a
// stranger that took the port of a program that was killed gets neither the token nor a request,
// and one that trickles or floods its answer holds the bridge no longer than one deadline. The
// agent is told each time why nothing was sent. Needs Node.js 18 or later.
import { createHmac, randomBytes, timingSafeEqual } from "node:crypto";
import { constants } from "node:fs";
import { open } from "node:fs/promises";
import { Agent, request as httpRequest } from "node:http";
import { homedir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";

const home = process.env.HOME || process.env.USERPROFILE || homedir();
const endpointPath = join(home, ".vireldeck", "mcp.json");
const notRunning = "Vireldeck is not running, or its MCP server is off: start it from the AI Connection dialog.";
// How long a server may take for its whole answer showing that it holds the token, and how much
// it may send meanwhile (the program's answer is a few hundred bytes); nothing has been sent to it.
const proofWaitMs = 30000;
const proofAnswerCap = 64 * 1024;
// Interim answers (100 Continue and the like) a server may send before its answer to the proof.
const interimAnswerCap = 4;
// The program writes a URL and a token.
const endpointFileCap = 64 * 1024;
const restartHint = "start Vireldeck, or its connection from the AI Connection dialog.";
const restartSentence = "Start Vireldeck, or its connection from the AI Connection dialog.";

function strangerAt(host) {
  return (
    `Something other than Vireldeck is listening at ${host}: it could not show that it holds the token of ` +
    `${endpointPath}, so nothing was sent to it. Vireldeck may have been closed without taking that file along: ` +
    restartHint
  );
}

function silentAt(host, received) {
  const what = received === 0 ? "gave no answer" : `had sent ${received} bytes without finishing its answer`;
  return (
    `${host} ${what} within ${proofWaitMs / 1000} s of being asked to show that it is Vireldeck, so nothing was ` +
    `sent to it. Vireldeck may have been closed without taking ${endpointPath} along: ${restartHint}`
  );
}

function floodingAt(host) {
  return (
    `${host} sent more than ${proofAnswerCap / 1024} KB when asked to show that it is Vireldeck, which Vireldeck ` +
    `never does, so nothing was sent to it and the rest was not read. ${restartSentence}`
  );
}

function stallingAt(host) {
  return (
    `${host} answered only with interim responses when asked to show that it is Vireldeck, which Vireldeck ` +
    `never does, so nothing was sent to it. ${restartSentence}`
  );
}

function garbledAt(host, code) {
  return `${host} answered with something other than HTTP (${code}), so nothing was sent to it: ${restartHint}`;
}

function unreachableAt(host, error) {
  return (
    `The connection to ${host}, which ${endpointPath} names, failed before anything was sent ` +
    `(${error.code ?? error.message}): Vireldeck is not running, or its MCP server is off. ${restartSentence}`
  );
}

function unusableEndpoint(why) {
  return (
    `${endpointPath} ${why}, so it was not read: Vireldeck writes that file when its MCP server starts; ` + restartHint
  );
}

// The endpoint the file names; null when there is none (no file, or not one Vireldeck wrote);
// { refusal } when the file is not one to read at all. It is opened without waiting, so a pipe or a
// device there never holds the bridge, and read only when it is a regular file of a sensible size.
async function readEndpoint() {
  let file;
  try {
    file = await open(endpointPath, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOCTTY);
  } catch (error) {
    return error.code === "ENOENT" ? null : { refusal: unusableEndpoint(`cannot be opened (${error.code})`) };
  }
  try {
    const info = await file.stat();
    if (!info.isFile()) return { refusal: unusableEndpoint("is not a regular file") };
    const tooLarge = { refusal: unusableEndpoint(`is larger than ${endpointFileCap / 1024} KB`) };
    if (info.size > endpointFileCap) return tooLarge;
    // A file that grew since it was looked at is read no further than the cap either.
    const buffer = Buffer.alloc(endpointFileCap + 1);
    const { bytesRead } = await file.read(buffer, 0, buffer.length, 0);
    if (bytesRead > endpointFileCap) return tooLarge;
    const value = JSON.parse(buffer.subarray(0, bytesRead).toString("utf8"));
    if (typeof value?.url !== "string" || typeof value.token !== "string") return null;
    // Only ever send the token to this machine.
    if (!/^http:\/\/127\.0\.0\.1:\d+\//.test(value.url)) return null;
    return { url: value.url, token: value.token };
  } catch {
    return null;
  } finally {
    await file.close();
  }
}

let endpoint = null;

function proofOf(token, challenge) {
  return createHmac("sha256", token).update(`vireldeck-mcp-proof:${challenge}`).digest("base64url");
}

function sameText(a, b) {
  const left = Buffer.from(a);
  const right = Buffer.from(b);
  return left.length === right.length && timingSafeEqual(left, right);
}

function requestOptions(url, agent, headers) {
  return { hostname: url.hostname, port: url.port, path: url.pathname + url.search, method: "POST", agent, headers };
}

// Asks the server at the endpoint's URL, sending no token, for the proof that it holds the token.
// Resolves with the connection that proved it, kept open in `agent`; rejects with `refusal` (the
// text for the agent) when the server could not prove it, and never with `connected`: nothing of
// the request was sent. The whole answer must come within one deadline and one byte cap, however
// slowly a server trickles it.
function verify(agent, target) {
  return new Promise((resolve, reject) => {
    const url = new URL(target.url);
    const challenge = randomBytes(32).toString("base64url");
    let socket = null;
    let received = 0;
    let interim = 0;
    let settled = false;
    const count = (chunk) => {
      received += chunk.length;
      if (received > proofAnswerCap) refuse(floodingAt(url.host));
    };
    const settle = (error, value) => {
      if (settled) return;
      settled = true;
      clearTimeout(deadline);
      socket?.off("data", count);
      if (error) reject(Object.assign(error, { connected: false }));
      else resolve(value);
    };
    const refuse = (text) => {
      const error = Object.assign(new Error(text), { refusal: text });
      settle(error);
      request.destroy(error);
    };
    const request = httpRequest(
      requestOptions(url, agent, { "x-vireldeck-challenge": challenge, "content-length": 0 }),
      (response) => {
        const proof = response.headers["x-vireldeck-proof"];
        response.resume();
        response.on("end", () => {
          if (typeof proof === "string" && sameText(proof, proofOf(target.token, challenge))) settle(null, socket);
          else refuse(strangerAt(url.host));
        });
        response.on("error", (error) => settle(error));
      },
    );
    const deadline = setTimeout(() => refuse(silentAt(url.host, received)), proofWaitMs);
    request.on("socket", (opened) => {
      socket = opened;
      opened.on("data", count);
    });
    request.on("information", () => {
      if (++interim > interimAnswerCap) refuse(stallingAt(url.host));
    });
    request.on("error", (error) => {
      // The parser's codes: what answered is not an HTTP server at all.
      if (typeof error.code === "string" && error.code.startsWith("HPE_")) {
        error.refusal = garbledAt(url.host, error.code);
      }
      settle(error);
    });
    request.end();
  });
}

// One POST over the connection that proved the token, and over no other: one that closed in
// between is not replaced. Resolves with the status and the body; rejects with `connected`
// telling whether the request could have reached the server.
function send(agent, target, body, verified) {
  return new Promise((resolve, reject) => {
    let sent = false;
    const request = httpRequest(
      requestOptions(new URL(target.url), agent, {
        "content-type": "application/json",
        accept: "application/json, text/event-stream",
        authorization: `Bearer ${target.token}`,
        "content-length": Buffer.byteLength(body),
      }),
      (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => resolve({ status: response.statusCode, text: Buffer.concat(chunks).toString("utf8") }));
        response.on("error", (error) => reject(Object.assign(error, { connected: true })));
      },
    );
    // Nothing is written before the request has its connection: the head goes out with the body.
    request.on("socket", (socket) => {
      if (socket !== verified) {
        request.destroy(new Error("the checked connection closed"));
        return;
      }
      sent = true;
      request.end(body);
    });
    request.on("error", (error) => reject(Object.assign(error, { connected: sent })));
  });
}

// The answer of the running program; null when none is running; { refusal } when what listens
// at the endpoint is not the program, nothing answers there, or the endpoint file cannot be read.
// A program that refused the connection or the token (a restart gives a new port and token) did
// not see the request: the endpoint file is read again and the request sent once more, unless the
// file still names the server that was refused.
async function post(body) {
  let refused = null;
  let unreachable = null;
  for (let attempt = 0; attempt < 2; ++attempt) {
    if (!endpoint) {
      const read = await readEndpoint();
      if (read?.refusal) return read;
      endpoint = read;
    }
    if (!endpoint) return refused;
    if (refused && refused.url === endpoint.url && refused.token === endpoint.token) return refused;
    const agent = new Agent({ keepAlive: true, maxSockets: 1 });
    let response;
    try {
      response = await send(agent, endpoint, body, await verify(agent, endpoint));
    } catch (error) {
      if (error.connected) throw error;
      refused = error.refusal ? { refusal: error.refusal, url: endpoint.url, token: endpoint.token } : null;
      if (!refused) unreachable = { refusal: unreachableAt(new URL(endpoint.url).host, error) };
      endpoint = null;
      continue;
    } finally {
      agent.destroy();
    }
    if (response.status !== 401 || attempt === 1) return response;
    endpoint = null;
  }
  return refused ?? unreachable;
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
  if (!response || response.refusal) {
    const message = response ? response.refusal : notRunning;
    if (id !== undefined && id !== null) write({ jsonrpc: "2.0", id, error: { code: -32000, message } });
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
