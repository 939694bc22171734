// Validates each glTF model named on the command line with Khronos' glTF validator, pinned in
// the MCP client's packages, and prints one JSON line: per file, its error and warning counts and
// the error messages. A .gltf's buffers and images are read beside it.
// Usage: node validate_models.mjs <folder holding package.json with gltf-validator> <model>...
import { createRequire } from "node:module";
import { readFile } from "node:fs/promises";
import path from "node:path";

const [packages, ...models] = process.argv.slice(2);
const validator = createRequire(path.resolve(packages, "package.json"))("gltf-validator");
const reports = {};
for (const model of models) {
  const report = await validator.validateBytes(new Uint8Array(await readFile(model)), {
    uri: path.basename(model),
    maxIssues: 100,
    externalResourceFunction: async (uri) =>
      new Uint8Array(await readFile(path.resolve(path.dirname(model), decodeURIComponent(uri)))),
  });
  reports[model] = {
    errors: report.issues.numErrors,
    warnings: report.issues.numWarnings,
    messages: report.issues.messages
      .filter((message) => message.severity === 0)
      .map((message) => `${message.code} ${message.pointer ?? ""}: ${message.message}`),
  };
}
console.log(JSON.stringify(reports));
