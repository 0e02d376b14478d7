// Times the npm package @bacons/xcode on a project.pbxproj, as a benchmark peer of sdkwire's own
// editor. Usage: node peer_parse.mjs <npm prefix where the package is installed> <file> [<passes>]
// Two lines per pass: "peer parse <seconds>", its parse function on the text read beforehand
// (plain objects, the package's fastest path), and "peer open <seconds>", XcodeProject.open of
// the file (read, parsed and made into its editable object graph, as sdkwire's open does).
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import { performance } from "node:perf_hooks";

const [prefix, file, passesText = "3"] = process.argv.slice(2);
if (!prefix || !file) {
  console.error("usage: node peer_parse.mjs <npm prefix> <project.pbxproj> [<passes>]");
  process.exit(2);
}
const require = createRequire(`${prefix}/`);
const { parse } = require("@bacons/xcode/json");
const { XcodeProject } = require("@bacons/xcode");
const text = readFileSync(file, "utf8");
const passes = Math.max(1, Number.parseInt(passesText, 10) || 1);
for (let pass = 0; pass < passes; ++pass) {
  const start = performance.now();
  const project = parse(text);
  const seconds = (performance.now() - start) / 1000;
  if (!project || typeof project.objects !== "object") throw new Error("the peer read no objects");
  console.log(`peer parse ${seconds.toFixed(4)}`);
  const opening = performance.now();
  const opened = XcodeProject.open(file);
  const openSeconds = (performance.now() - opening) / 1000;
  if (!opened.rootObject) throw new Error("the peer opened no project");
  console.log(`peer open ${openSeconds.toFixed(4)}`);
}
