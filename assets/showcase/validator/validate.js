// Validates every .glb in the folder given with the Khronos glTF validator. Prints one line per
// file and, for a file with errors or warnings, each message; exits 1 when any file has an error.
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

async function main() {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node validate.js <folder of .glb files>');
    process.exit(2);
  }
  const files = fs.readdirSync(folder).filter((f) => f.endsWith('.glb')).sort();
  if (files.length === 0) {
    console.error(`no .glb files in ${folder}`);
    process.exit(1);
  }
  let failed = false;
  for (const file of files) {
    const bytes = new Uint8Array(fs.readFileSync(path.join(folder, file)));
    const report = await validator.validateBytes(bytes, { maxIssues: 50 });
    const { numErrors, numWarnings, messages } = report.issues;
    console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
    for (const m of messages) {
      if (m.severity <= 1) console.log(`  ${m.severity === 0 ? 'error' : 'warning'} ${m.code} ${m.pointer || ''}: ${m.message}`);
    }
    if (numErrors > 0) failed = true;
  }
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
