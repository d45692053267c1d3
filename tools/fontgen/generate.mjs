#!/usr/bin/env node
// Builds the two stroke-font files, resources/fon_en.bin (printable ASCII) and
// resources/fon_hz.bin (GB2312 double-byte codes), and checks them.
//
//   node generate.mjs              generate, then verify what was written
//   node generate.mjs --verify     only verify the existing files
//   node generate.mjs --out DIR    write into DIR instead of ../../resources
//
// Sources: Hershey Roman Simplex (Debian package hershey-fonts-data) for the
// Latin glyphs and the full-width Latin row; the stroke medians of
// hanzi-writer-data for the hanzi. Output is byte-for-byte deterministic for a
// given pair of source versions.

import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const SCRIPT_DIR = path.dirname(fileURLToPath(import.meta.url));

// Shape codes understood by the glyph stroker.
const SHP_NOP = 0;
const SHP_PEN_DOWN = 1;
const SHP_PEN_UP = 2;
const SHP_DIV = 3;
const SHP_MUL = 4;
const SHP_XY = 8;
const SHP_XY_LIST = 9;
const SHP_VERTICAL = 14;
const SHP_FIRST_VECTOR = 15;

// Header words. Latin vectors are multiplied by the Chinese cell height and
// Chinese vectors by the Latin cell height, so both em squares are
// (EN_BELOW + EN_ABOVE) * HZ_CELL_HEIGHT = 416 font units.
const EN_BELOW = 4;
const EN_ABOVE = 22;
const EN_RESERVED = 7;
const HZ_CELL_WIDTH = 16;
const HZ_CELL_HEIGHT = 16;
const EN_CELL = EN_BELOW + EN_ABOVE; // Latin units per em

const EN_FIRST_CODE = 32;
const EN_LAST_CODE = 126;
const SPACE_WIDTH = 20; // also the advance of every missing Latin code

const EN_HEADER_SIZE = 10;
const EN_ROW_SIZE = 10;
const HZ_HEADER_SIZE = 8;
const HZ_ROW_SIZE = 8;

// Hershey .jhf coordinates are letters offset from 'R', y pointing down; the
// Roman baseline lies at y = 9 and capitals reach y = -12.
const JHF_ORIGIN = 'R'.charCodeAt(0);
const HERSHEY_BASELINE = 9;
const HERSHEY_CAP_TOP = -12;

// hanzi-writer-data medians live in a 1024-unit box, y up, spanning
// y = -124 (bottom) to 900 (top).
const HANZI_BOX = 1024;
const HANZI_BOTTOM = -124;
// Median wiggles below about a third of a cell unit would only turn into
// staircases on the 16-unit grid; hooks are longer than that and stay.
const HANZI_TOLERANCE = ((HANZI_BOX / HZ_CELL_WIDTH) * 3) / 8;

// Assigned GB2312 codes: lead byte -> inclusive trail-byte ranges. Rows
// 0xB0 to 0xF7 are hanzi; 0xD7 stops at 0xF9.
const GB2312_SYMBOL_ROWS = new Map([
  [0xa1, [[0xa1, 0xfe]]],
  [0xa2, [[0xb1, 0xe2], [0xe5, 0xee], [0xf1, 0xfc]]],
  [0xa3, [[0xa1, 0xfe]]],
  [0xa4, [[0xa1, 0xf3]]],
  [0xa5, [[0xa1, 0xf6]]],
  [0xa6, [[0xa1, 0xb8], [0xc1, 0xd8]]],
  [0xa7, [[0xa1, 0xc1], [0xd1, 0xf1]]],
  [0xa8, [[0xa1, 0xba], [0xc5, 0xe9]]],
  [0xa9, [[0xa4, 0xef]]],
]);
const GB2312_FULL_WIDTH_LATIN_ROW = 0xa3;
const GB2312_HANZI_COUNT = 6763;
const GB2312_CODE_COUNT = 7445;

function gb2312Codes() {
  const codes = [];
  for (const [lead, ranges] of GB2312_SYMBOL_ROWS) {
    for (const [lo, hi] of ranges) {
      for (let t = lo; t <= hi; t++) codes.push(lead * 256 + t);
    }
  }
  for (let lead = 0xb0; lead <= 0xf7; lead++) {
    const last = lead === 0xd7 ? 0xf9 : 0xfe;
    for (let t = 0xa1; t <= last; t++) codes.push(lead * 256 + t);
  }
  return codes;
}

// ---------------------------------------------------------------- encoding

function checkSignedByte(v, what) {
  if (!Number.isInteger(v) || v < -128 || v > 127) {
    throw new Error(`${what}: displacement ${v} does not fit a signed byte`);
  }
}

// Splits a displacement into pieces that each fit signed bytes.
function splitDisplacement(dx, dy) {
  const n = Math.max(1, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 127));
  const parts = [];
  let px = 0;
  let py = 0;
  for (let i = 1; i <= n; i++) {
    const nx = Math.trunc((dx * i) / n);
    const ny = Math.trunc((dy * i) / n);
    parts.push([nx - px, ny - py]);
    px = nx;
    py = ny;
  }
  return parts;
}

function pushXY(out, dx, dy, what) {
  for (const [sx, sy] of splitDisplacement(dx, dy)) {
    checkSignedByte(sx, what);
    checkSignedByte(sy, what);
    out.push(SHP_XY, sx & 0xff, sy & 0xff);
  }
}

function samePoint(a, b) {
  return a[0] === b[0] && a[1] === b[1];
}

// Drops repeated points and the middle of three points on one straight run,
// which leaves the drawn path unchanged.
function simplifyPolyline(pts) {
  const out = [];
  for (const p of pts) {
    if (out.length > 0 && samePoint(out[out.length - 1], p)) continue;
    if (out.length >= 2) {
      const a = out[out.length - 2];
      const b = out[out.length - 1];
      const ux = b[0] - a[0];
      const uy = b[1] - a[1];
      const vx = p[0] - b[0];
      const vy = p[1] - b[1];
      if (ux * vy - uy * vx === 0 && ux * vx + uy * vy > 0) {
        out[out.length - 1] = p;
        continue;
      }
    }
    out.push(p);
  }
  return out;
}

// Encodes polylines (integer glyph units, origin at the glyph start point,
// y up from the baseline) as shape bytes. Returns an empty array for a glyph
// without strokes. The glyph starts with NOP, pen up, so that the stroker's
// initial pen-down state draws nothing, and ends with NOP.
function encodeGlyph(polylines, what) {
  const out = [SHP_NOP, SHP_PEN_UP];
  let cur = [0, 0];
  let penDown = false;
  let drawn = false;
  for (const raw of polylines) {
    const pts = simplifyPolyline(raw);
    if (pts.length < 2) continue;
    if (!(penDown && samePoint(cur, pts[0]))) {
      if (penDown) out.push(SHP_PEN_UP);
      if (!samePoint(cur, pts[0])) pushXY(out, pts[0][0] - cur[0], pts[0][1] - cur[1], what);
      out.push(SHP_PEN_DOWN);
      penDown = true;
    }
    const moves = [];
    for (let i = 1; i < pts.length; i++) {
      for (const d of splitDisplacement(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1])) {
        moves.push(d);
      }
    }
    if (moves.length <= 2) {
      // Two single displacements are shorter than a list with its terminator.
      for (const [dx, dy] of moves) pushXY(out, dx, dy, what);
    } else {
      out.push(SHP_XY_LIST);
      for (const [dx, dy] of moves) {
        checkSignedByte(dx, what);
        checkSignedByte(dy, what);
        out.push(dx & 0xff, dy & 0xff);
      }
      out.push(0, 0);
    }
    cur = pts[pts.length - 1];
    drawn = true;
  }
  if (!drawn) return [];
  out.push(SHP_NOP);
  if (out.length > 0xffff) throw new Error(`${what}: ${out.length} shape bytes exceed a 16-bit length`);
  return out;
}

function roundHalfAway(v) {
  return v < 0 ? -Math.floor(-v + 0.5) : Math.floor(v + 0.5);
}

// ---------------------------------------------------------------- Hershey

function parseJhf(text) {
  const lines = text.replace(/\r/g, '').split('\n');
  const glyphs = [];
  let i = 0;
  while (i < lines.length) {
    const line = lines[i++];
    if (line.trim() === '') continue;
    const number = Number.parseInt(line.slice(0, 5), 10);
    const count = Number.parseInt(line.slice(5, 8), 10);
    if (!Number.isInteger(number) || !Number.isInteger(count) || count < 1) {
      throw new Error(`Hershey data: bad glyph header "${line.slice(0, 8)}"`);
    }
    // Long glyphs may be wrapped onto following lines.
    let data = line.slice(8);
    while (data.length < 2 * count && i < lines.length) data += lines[i++];
    if (data.length < 2 * count) throw new Error(`Hershey glyph ${number}: data cut short`);
    const left = data.charCodeAt(0) - JHF_ORIGIN;
    const right = data.charCodeAt(1) - JHF_ORIGIN;
    const strokes = [];
    let stroke = null;
    for (let v = 1; v < count; v++) {
      const a = data[2 * v];
      const b = data[2 * v + 1];
      if (a === ' ' && b === 'R') {
        stroke = null;
        continue;
      }
      if (stroke === null) {
        stroke = [];
        strokes.push(stroke);
      }
      stroke.push([a.charCodeAt(0) - JHF_ORIGIN, b.charCodeAt(0) - JHF_ORIGIN]);
    }
    glyphs.push({ number, left, right, strokes });
  }
  return glyphs;
}

// Hershey glyph -> Latin units with x from the left bound and y up from the
// baseline.
function latinPolylines(g) {
  return g.strokes.map((s) => s.map(([x, y]) => [x - g.left, HERSHEY_BASELINE - y]));
}

function loadLatin(jhfPath) {
  const glyphs = parseJhf(fs.readFileSync(jhfPath, 'latin1'));
  const n = EN_LAST_CODE - EN_FIRST_CODE + 1;
  // The file holds ASCII 32..126 in order (a trailing extra glyph is unused).
  if (glyphs.length < n) throw new Error(`${jhfPath}: ${glyphs.length} glyphs, expected at least ${n}`);
  const capH = glyphs['H'.charCodeAt(0) - EN_FIRST_CODE];
  const ys = capH.strokes.flat().map((p) => p[1]);
  if (Math.min(...ys) !== HERSHEY_CAP_TOP || Math.max(...ys) !== HERSHEY_BASELINE) {
    throw new Error(`${jhfPath}: capital H does not span the expected Roman Simplex metrics`);
  }
  if (glyphs[0].strokes.length !== 0) throw new Error(`${jhfPath}: first glyph is not the space`);
  return glyphs.slice(0, n);
}

// ---------------------------------------------------------------- hanzi

function hanziDataDir() {
  const require = createRequire(import.meta.url);
  return path.dirname(require.resolve('hanzi-writer-data/package.json'));
}

function quantiseHanziPoint([x, y]) {
  const cx = roundHalfAway((x * HZ_CELL_WIDTH) / HANZI_BOX);
  const cy = roundHalfAway(((y - HANZI_BOTTOM) * HZ_CELL_HEIGHT) / HANZI_BOX);
  return [Math.min(HZ_CELL_WIDTH, Math.max(0, cx)), Math.min(HZ_CELL_HEIGHT, Math.max(0, cy))];
}

// A stroke with real extent that collapses onto one grid point keeps one unit
// segment along its overall direction (8 neighbours), so no stroke vanishes.
function unitSegment(q, src) {
  const a = src[0];
  let b = src[src.length - 1];
  if (a[0] === b[0] && a[1] === b[1]) {
    let best = -1;
    for (const p of src) {
      const d = (p[0] - a[0]) ** 2 + (p[1] - a[1]) ** 2;
      if (d > best) {
        best = d;
        b = p;
      }
    }
  }
  const dx = b[0] - a[0];
  const dy = b[1] - a[1];
  const len = Math.hypot(dx, dy);
  if (len === 0) return null;
  const s = Math.sin(Math.PI / 8);
  const ux = Math.abs(dx) >= len * s ? Math.sign(dx) : 0;
  const uy = Math.abs(dy) >= len * s ? Math.sign(dy) : 0;
  let start = q;
  let end = [q[0] + ux, q[1] + uy];
  if (end[0] < 0 || end[0] > HZ_CELL_WIDTH || end[1] < 0 || end[1] > HZ_CELL_HEIGHT) {
    start = [q[0] - ux, q[1] - uy];
    end = q;
  }
  return [start, end];
}

// Douglas-Peucker: keeps the points that deviate more than tol from the chord.
function reducePolyline(pts, tol) {
  if (pts.length <= 2) return pts.slice();
  const keep = new Array(pts.length).fill(false);
  keep[0] = true;
  keep[pts.length - 1] = true;
  const stack = [[0, pts.length - 1]];
  while (stack.length > 0) {
    const [a, b] = stack.pop();
    const [ax, ay] = pts[a];
    const [bx, by] = pts[b];
    const len = Math.hypot(bx - ax, by - ay);
    let worst = -1;
    let worstDist = tol;
    for (let i = a + 1; i < b; i++) {
      const [px, py] = pts[i];
      const dist =
        len === 0 ? Math.hypot(px - ax, py - ay) : Math.abs((bx - ax) * (ay - py) - (ax - px) * (by - ay)) / len;
      if (dist > worstDist) {
        worstDist = dist;
        worst = i;
      }
    }
    if (worst >= 0) {
      keep[worst] = true;
      stack.push([a, worst], [worst, b]);
    }
  }
  return pts.filter((_, i) => keep[i]);
}

function hanziPolylines(medians) {
  const out = [];
  for (const m of medians) {
    if (!Array.isArray(m) || m.length === 0) continue;
    const q = simplifyPolyline(reducePolyline(m, HANZI_TOLERANCE).map(quantiseHanziPoint));
    if (q.length >= 2) {
      out.push(q);
    } else {
      const seg = unitSegment(q[0], m);
      if (seg) out.push(seg);
    }
  }
  return out;
}

// Full-width Latin (row 0xA3): the Roman Simplex glyph at its ASCII size,
// centred in the Chinese cell, on the same baseline as the ASCII glyphs.
function fullWidthPolylines(g) {
  const advance = g.right - g.left;
  const shift = (EN_CELL - advance) / 2;
  const scale = HZ_CELL_WIDTH / EN_CELL; // Latin units -> Chinese units
  const out = [];
  for (const s of latinPolylines(g)) {
    const src = s.map(([x, y]) => [(x + shift) * scale, y * scale]);
    const q = simplifyPolyline(src.map(([x, y]) => [roundHalfAway(x), roundHalfAway(y)]));
    if (q.length >= 2) {
      out.push(q);
    } else {
      const seg = unitSegment(q[0], src);
      if (seg) out.push(seg);
    }
  }
  return out;
}

// ---------------------------------------------------------------- writing

function buildEn(latin) {
  const n = latin.length;
  const header = Buffer.alloc(EN_HEADER_SIZE + EN_ROW_SIZE * n);
  header.writeUInt16LE(EN_BELOW, 0);
  header.writeUInt16LE(EN_ABOVE, 2);
  header.writeUInt16LE(EN_RESERVED, 4);
  header.writeUInt32LE(n, 6);
  const shapes = [];
  let offset = header.length;
  let withStrokes = 0;
  latin.forEach((g, i) => {
    const code = EN_FIRST_CODE + i;
    const bytes = encodeGlyph(latinPolylines(g), `ASCII ${code}`);
    const width = code === 32 ? SPACE_WIDTH : g.right - g.left;
    const row = EN_HEADER_SIZE + EN_ROW_SIZE * i;
    header.writeUInt16LE(code, row);
    header.writeUInt16LE(bytes.length, row + 2);
    header.writeUInt16LE(width, row + 4);
    header.writeUInt32LE(offset, row + 6);
    shapes.push(Buffer.from(bytes));
    offset += bytes.length;
    if (bytes.length > 0) withStrokes++;
  });
  return { data: Buffer.concat([header, ...shapes]), rows: n, withStrokes };
}

function buildHz(latin, dataDir) {
  const codes = gb2312Codes();
  const decoder = new TextDecoder('gbk', { fatal: true });
  const n = codes.length;
  const header = Buffer.alloc(HZ_HEADER_SIZE + HZ_ROW_SIZE * n);
  header.writeUInt16LE(HZ_CELL_WIDTH, 0);
  header.writeUInt16LE(HZ_CELL_HEIGHT, 2);
  header.writeUInt32LE(n, 4);
  const shapes = [];
  let offset = header.length;
  let withStrokes = 0;
  let hanziWithStrokes = 0;
  const missingHanzi = [];
  codes.forEach((code, i) => {
    const lead = code >> 8;
    const ch = decoder.decode(Uint8Array.of(lead, code & 0xff));
    const what = `GB2312 0x${code.toString(16).toUpperCase()} ${ch}`;
    let polylines = [];
    if (lead >= 0xb0) {
      const file = path.join(dataDir, `${ch}.json`);
      if (fs.existsSync(file)) {
        const medians = JSON.parse(fs.readFileSync(file, 'utf8')).medians;
        if (!Array.isArray(medians)) throw new Error(`${what}: no medians in ${file}`);
        polylines = hanziPolylines(medians);
      } else {
        missingHanzi.push(what);
      }
    } else if (lead === GB2312_FULL_WIDTH_LATIN_ROW) {
      const cp = ch.codePointAt(0);
      if (cp >= 0xff01 && cp <= 0xff5e) {
        polylines = fullWidthPolylines(latin[cp - 0xff01 + 0x21 - EN_FIRST_CODE]);
      }
    }
    const bytes = encodeGlyph(polylines, what);
    const row = HZ_HEADER_SIZE + HZ_ROW_SIZE * i;
    header.writeUInt16LE(code, row);
    header.writeUInt16LE(bytes.length, row + 2);
    header.writeUInt32LE(offset, row + 4);
    shapes.push(Buffer.from(bytes));
    offset += bytes.length;
    if (bytes.length > 0) {
      withStrokes++;
      if (lead >= 0xb0) hanziWithStrokes++;
    }
  });
  return {
    data: Buffer.concat([header, ...shapes]),
    rows: n,
    withStrokes,
    hanziWithStrokes,
    missingHanzi,
  };
}

// ---------------------------------------------------------------- checking

// Runs one glyph the way the stroker does (codes, operands, pen state) and
// returns its drawn extent in glyph units, or throws on a malformed program.
function runGlyph(bytes, what) {
  if (bytes.length === 0) return null;
  if (bytes[0] !== SHP_NOP || bytes[bytes.length - 1] !== SHP_NOP) {
    throw new Error(`${what}: glyph does not begin and end with 0`);
  }
  const sb = (v) => (v > 127 ? v - 256 : v);
  let pen = true; // the stroker starts with the pen down
  let x = 0;
  let y = 0;
  let box = null;
  let segments = 0;
  let moved = false;
  const move = (dx, dy) => {
    if (dx === 0 && dy === 0) return;
    if (!moved && pen) throw new Error(`${what}: first move draws from the start point`);
    moved = true;
    const from = [x, y];
    x += dx;
    y += dy;
    if (pen) {
      segments++;
      for (const [px, py] of [from, [x, y]]) {
        if (box === null) box = { minX: px, maxX: px, minY: py, maxY: py };
        box.minX = Math.min(box.minX, px);
        box.maxX = Math.max(box.maxX, px);
        box.minY = Math.min(box.minY, py);
        box.maxY = Math.max(box.maxY, py);
      }
    }
  };
  let i = 0;
  while (i < bytes.length) {
    const c = bytes[i++];
    if (c === SHP_NOP) continue;
    if (c === SHP_PEN_DOWN) pen = true;
    else if (c === SHP_PEN_UP) pen = false;
    else if (c === SHP_XY) {
      if (i + 2 > bytes.length) throw new Error(`${what}: displacement cut short`);
      move(sb(bytes[i]), sb(bytes[i + 1]));
      i += 2;
    } else if (c === SHP_XY_LIST) {
      for (;;) {
        if (i + 2 > bytes.length) throw new Error(`${what}: displacement list not terminated`);
        const dx = sb(bytes[i]);
        const dy = sb(bytes[i + 1]);
        i += 2;
        if (dx === 0 && dy === 0) break;
        move(dx, dy);
      }
    } else {
      // The generator emits no DIV, MUL, VERTICAL or vector codes.
      const name =
        c === SHP_DIV ? 'DIV' : c === SHP_MUL ? 'MUL' : c === SHP_VERTICAL ? 'VERTICAL' : c >= SHP_FIRST_VECTOR ? 'vector' : 'unknown';
      throw new Error(`${what}: unexpected shape code ${c} (${name}) at byte ${i - 1}`);
    }
  }
  if (segments === 0) throw new Error(`${what}: non-empty glyph draws nothing`);
  return { box, segments };
}

function readRows(buf, headerSize, rowSize, count, readRow, file) {
  const tableEnd = headerSize + rowSize * count;
  if (tableEnd > buf.length) throw new Error(`${file}: index of ${count} rows runs past the end`);
  const rows = [];
  for (let i = 0; i < count; i++) rows.push(readRow(headerSize + rowSize * i));
  // Codes strictly ascending; shape bytes inside the file, after the index,
  // neither overlapping nor leaving gaps.
  let next = tableEnd;
  rows.forEach((r, i) => {
    if (i > 0 && r.code <= rows[i - 1].code) throw new Error(`${file}: code 0x${r.code.toString(16)} not ascending`);
    if (r.offset !== next) throw new Error(`${file}: code 0x${r.code.toString(16)} offset ${r.offset}, expected ${next}`);
    if (r.offset + r.len > buf.length) throw new Error(`${file}: code 0x${r.code.toString(16)} runs past the end`);
    next += r.len;
  });
  if (next !== buf.length) throw new Error(`${file}: ${buf.length - next} bytes after the last glyph`);
  return rows;
}

function verifyEn(file) {
  const buf = fs.readFileSync(file);
  if (buf.length < EN_HEADER_SIZE) throw new Error(`${file}: too short`);
  const below = buf.readUInt16LE(0);
  const above = buf.readUInt16LE(2);
  const reserved = buf.readUInt16LE(4);
  const count = buf.readUInt32LE(6);
  if (below !== EN_BELOW || above !== EN_ABOVE || reserved !== EN_RESERVED) {
    throw new Error(`${file}: header ${below}, ${above}, ${reserved}`);
  }
  if (count !== EN_LAST_CODE - EN_FIRST_CODE + 1) throw new Error(`${file}: ${count} rows`);
  const rows = readRows(
    buf,
    EN_HEADER_SIZE,
    EN_ROW_SIZE,
    count,
    (o) => ({ code: buf.readUInt16LE(o), len: buf.readUInt16LE(o + 2), width: buf.readUInt16LE(o + 4), offset: buf.readUInt32LE(o + 6) }),
    file,
  );
  let withStrokes = 0;
  rows.forEach((r, i) => {
    const what = `${file}: ASCII ${r.code}`;
    if (r.code !== EN_FIRST_CODE + i) throw new Error(`${what}: expected code ${EN_FIRST_CODE + i}`);
    if (r.width < 1 || r.width > 2 * EN_CELL) throw new Error(`${what}: width ${r.width}`);
    const run = runGlyph(buf.subarray(r.offset, r.offset + r.len), what);
    if (r.code === 32) {
      if (r.width !== SPACE_WIDTH || run !== null) throw new Error(`${what}: the space must be blank with width ${SPACE_WIDTH}`);
      return;
    }
    if (run === null) throw new Error(`${what}: printable character without strokes`);
    withStrokes++;
    const b = run.box;
    if (b.minX < 0 || b.maxX > r.width || b.minY < -EN_CELL / 2 || b.maxY > EN_CELL) {
      throw new Error(`${what}: strokes leave the cell (${b.minX}..${b.maxX}, ${b.minY}..${b.maxY})`);
    }
  });
  const capA = rows['A'.charCodeAt(0) - EN_FIRST_CODE];
  const boxA = runGlyph(buf.subarray(capA.offset, capA.offset + capA.len), 'A').box;
  if (boxA.minY !== 0 || boxA.maxY !== HERSHEY_BASELINE - HERSHEY_CAP_TOP) {
    throw new Error(`${file}: capital A does not stand on the baseline at cap height`);
  }
  return { bytes: buf.length, rows: count, withStrokes };
}

function verifyHz(file) {
  const buf = fs.readFileSync(file);
  if (buf.length < HZ_HEADER_SIZE) throw new Error(`${file}: too short`);
  const cw = buf.readUInt16LE(0);
  const ch = buf.readUInt16LE(2);
  const count = buf.readUInt32LE(4);
  if (cw !== HZ_CELL_WIDTH || ch !== HZ_CELL_HEIGHT) throw new Error(`${file}: header ${cw}, ${ch}`);
  const expected = gb2312Codes();
  if (expected.length !== GB2312_CODE_COUNT) throw new Error(`GB2312 code table has ${expected.length} codes`);
  if (count !== expected.length) throw new Error(`${file}: ${count} rows, expected ${expected.length}`);
  const rows = readRows(
    buf,
    HZ_HEADER_SIZE,
    HZ_ROW_SIZE,
    count,
    (o) => ({ code: buf.readUInt16LE(o), len: buf.readUInt16LE(o + 2), offset: buf.readUInt32LE(o + 4) }),
    file,
  );
  let withStrokes = 0;
  let hanzi = 0;
  rows.forEach((r, i) => {
    const what = `${file}: 0x${r.code.toString(16).toUpperCase()}`;
    if (r.code !== expected[i]) throw new Error(`${what}: expected 0x${expected[i].toString(16)}`);
    const run = runGlyph(buf.subarray(r.offset, r.offset + r.len), what);
    if (r.code === 0xa1a1 && run !== null) throw new Error(`${what}: the full-width blank must be empty`);
    if (run === null) return;
    withStrokes++;
    if (r.code >> 8 >= 0xb0) hanzi++;
    const b = run.box;
    // Full-width descenders may go below the baseline like the ASCII ones.
    if (b.minX < 0 || b.maxX > HZ_CELL_WIDTH || b.minY < -HZ_CELL_HEIGHT / 2 || b.maxY > HZ_CELL_HEIGHT) {
      throw new Error(`${what}: strokes leave the cell (${b.minX}..${b.maxX}, ${b.minY}..${b.maxY})`);
    }
  });
  if (hanzi !== GB2312_HANZI_COUNT) throw new Error(`${file}: ${hanzi} hanzi with strokes, expected ${GB2312_HANZI_COUNT}`);
  return { bytes: buf.length, rows: count, withStrokes, hanzi };
}

function verify(outDir) {
  const en = verifyEn(path.join(outDir, 'fon_en.bin'));
  const hz = verifyHz(path.join(outDir, 'fon_hz.bin'));
  console.log(`verified fon_en.bin: ${en.rows} rows, ${en.withStrokes} glyphs with strokes, ${en.bytes} bytes`);
  console.log(
    `verified fon_hz.bin: ${hz.rows} rows, ${hz.withStrokes} glyphs with strokes (${hz.hanzi} hanzi), ${hz.bytes} bytes`,
  );
}

// ---------------------------------------------------------------- main

function main(argv) {
  let outDir = path.resolve(SCRIPT_DIR, '../../resources');
  let verifyOnly = false;
  let jhf = '/usr/share/hershey-fonts/rowmans.jhf';
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--verify') verifyOnly = true;
    else if (a === '--out' && i + 1 < argv.length) outDir = path.resolve(argv[++i]);
    else if (a === '--hershey' && i + 1 < argv.length) jhf = path.resolve(argv[++i]);
    else throw new Error(`usage: node generate.mjs [--verify] [--out DIR] [--hershey rowmans.jhf]`);
  }
  if (verifyOnly) {
    verify(outDir);
    return;
  }
  if (!fs.existsSync(jhf)) {
    throw new Error(`${jhf} not found (install the Debian package hershey-fonts-data)`);
  }
  const latin = loadLatin(jhf);
  const dataDir = hanziDataDir();
  const en = buildEn(latin);
  const hz = buildHz(latin, dataDir);
  if (hz.missingHanzi.length > 0) {
    throw new Error(`no stroke data for ${hz.missingHanzi.length} hanzi, first ${hz.missingHanzi[0]}`);
  }
  fs.mkdirSync(outDir, { recursive: true });
  fs.writeFileSync(path.join(outDir, 'fon_en.bin'), en.data);
  fs.writeFileSync(path.join(outDir, 'fon_hz.bin'), hz.data);
  // The hanzi licence must travel unaltered with the derived font.
  fs.copyFileSync(path.join(dataDir, 'ARPHICPL.TXT'), path.join(outDir, 'ARPHICPL.TXT'));
  console.log(`fon_en.bin: ${en.rows} rows, ${en.withStrokes} glyphs with strokes, ${en.data.length} bytes`);
  console.log(
    `fon_hz.bin: ${hz.rows} rows, ${hz.withStrokes} glyphs with strokes (${hz.hanziWithStrokes} hanzi), ${hz.data.length} bytes`,
  );
  verify(outDir);
}

try {
  main(process.argv.slice(2));
} catch (e) {
  console.error(`fontgen: ${e.message}`);
  process.exit(1);
}
