// Copies the program's icons from the pinned @tabler/icons package into resources/icons:
// one <number>.svg per line of icons.txt, its stroke colour set, plus the licence note.
// Deterministic: running it again gives byte-identical files.
//
//   npm ci && node copy-icons.mjs            write resources/icons
//   node copy-icons.mjs --verify             check resources/icons is what it would write
import { readFileSync, writeFileSync, mkdirSync, existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

const here = dirname(fileURLToPath(import.meta.url));
const outDir = join(here, "..", "..", "resources", "icons");
const require = createRequire(import.meta.url);
const pkgDir = dirname(require.resolve("@tabler/icons/package.json"));
const pkg = JSON.parse(readFileSync(join(pkgDir, "package.json"), "utf8"));

function readMapping() {
  const rows = [];
  const seen = new Set();
  const lines = readFileSync(join(here, "icons.txt"), "utf8").split("\n");
  lines.forEach((line, i) => {
    const text = line.trim();
    if (!text || text.startsWith("#")) return;
    const [id, name, colour, ...rest] = text.split(/\s+/);
    if (!/^\d+$/.test(id) || !/^[a-z0-9-]+$/.test(name ?? "") ||
        !/^#[0-9a-f]{6}$/.test(colour ?? "") || rest.length) {
      throw new Error(`icons.txt line ${i + 1}: expected "number name #rrggbb"`);
    }
    if (seen.has(id)) throw new Error(`icons.txt line ${i + 1}: ${id} listed twice`);
    seen.add(id);
    rows.push({ id, name, colour });
  });
  return rows;
}

// The outline icon with its stroke colour fixed (the renderer has no CSS colour to inherit)
// and a note of where it came from.
function iconText({ id, name, colour }) {
  const src = join(pkgDir, "icons", "outline", `${name}.svg`);
  if (!existsSync(src)) throw new Error(`${id}: no outline icon "${name}" in @tabler/icons`);
  const svg = readFileSync(src, "utf8");
  if (!svg.includes('stroke="currentColor"')) {
    throw new Error(`${id}: "${name}" has no stroke="currentColor" to colour`);
  }
  const body = svg
    .replace('stroke="currentColor"', `stroke="${colour}"`)
    .replace(/\n\s*class="[^"]*"/, "")
    .trim();
  return `<!-- ${id}: "${name}" from @tabler/icons ${pkg.version} (MIT, see LICENSE), ` +
    `stroke ${colour} -->\n${body}\n`;
}

function licenceText(rows) {
  const licence = readFileSync(join(pkgDir, "LICENSE"), "utf8").trim();
  const list = rows.map((r) => `- ${r.id}.svg: ${r.name} (stroke ${r.colour})`).join("\n");
  return `The icons in this folder are outline icons of @tabler/icons ${pkg.version},
copied by tools/icons/copy-icons.mjs. The only change is the stroke colour, which is set
to a fixed colour instead of "currentColor", and the class attribute, which is removed.

${list}

The icons are distributed under the following licence:

${licence}
`;
}

const rows = readMapping();
const files = new Map(rows.map((r) => [`${r.id}.svg`, iconText(r)]));
files.set("LICENSE", licenceText(rows));

if (process.argv.includes("--verify")) {
  let bad = 0;
  for (const [file, text] of files) {
    const path = join(outDir, file);
    if (!existsSync(path) || readFileSync(path, "utf8") !== text) {
      console.error(`differs: resources/icons/${file}`);
      ++bad;
    }
  }
  if (bad) process.exit(1);
  console.log(`resources/icons: ${files.size} files as generated`);
} else {
  mkdirSync(outDir, { recursive: true });
  for (const [file, text] of files) writeFileSync(join(outDir, file), text);
  console.log(`resources/icons: wrote ${files.size} files`);
}
