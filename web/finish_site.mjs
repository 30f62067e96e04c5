// The last step of the web edition's build: the site as a web server gets it,
// made from the files the build gathered under their plain names, whatever
// made them.
//
//   node web/finish_site.mjs PARTS_DIR SITE_DIR NGINX_DIR
//
// - One run of Debian's esbuild: app.js with the engine's loader it imports
//   as one module, minified, and the style sheet minified, each named with a
//   hash of its content; the engine's .wasm, which app.js imports as a file,
//   and the icons copied under hashed names. Its metafile says which file
//   each became, so that a server can let browsers keep them for good.
// - index.html, as the page generator wrote it, with its slots
//   {{site:NAME}} filled in: the hashed name of each of those files, and
//   the Content-Security-Policy (site:policy) for servers that send none.
// - manifest.webmanifest, as the page generator wrote it, naming its icons'
//   hashed files, and sw.js, the service worker with the list of the files
//   it keeps.
// - A .gz and a .br beside each text file and the .wasm.
// - NGINX_DIR/buyqv8.conf, the nginx configuration with the site's headers,
//   and buyqv8-brotli.conf.
// Only files whose content changed are written, and files of an earlier
// build that the site no longer has are removed.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, extname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

import { kContentTypes, kMetaPolicy, kPolicyHeaders, kSecurityHeaders, kServiceWorkerFile } from './site_headers.mjs';

const kSourceDir = dirname(new URL(import.meta.url).pathname);

// esbuild's entries: the script, the style sheet and the icons the page and
// the manifest name. The script imports the engine's .wasm as a file, which
// gets a hashed name of its own.
const kEntries = ['app.js', 'style.css', 'icon.svg', 'icon-192.png', 'icon-512.png'];
const kImportedFiles = { 'app.js': ['engine.wasm'] };
// Each script that goes into the one that imports it, and is not in the
// site: a first visit fetches one module, not a module and then its import.
const kBundledInto = new Map([['engine.js', 'app.js']]);
const kDocument = 'index.html';
const kManifest = 'manifest.webmanifest';
const kServiceWorker = kServiceWorkerFile;
const kCompressed = new Set(['.html', '.css', '.js', '.wasm', '.svg', '.webmanifest']);
// A slot of a page, {{site:NAME}}, as the page generator leaves it; the page
// must have those of kRequiredSlots.
const kSlotOpen = '{{site:';
const kSlotClose = '}}';
const kPolicySlot = 'policy';
const kRequiredSlots = [kPolicySlot, 'app.js', 'style.css'];

// Debian's esbuild, which bundles, minifies and names the files (a build
// that found it elsewhere names it in BUYQV8_ESBUILD).
const kEsbuild = process.env.BUYQV8_ESBUILD || 'esbuild';

const Hash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 16);
const EscapeAttribute = (text) => text.replaceAll('&', '&amp;').replaceAll('"', '&quot;').replaceAll('<', '&lt;');

function Require(condition, message) {
  if (!condition) throw new Error(`finish_site.mjs: ${message}`);
}

// The service worker without its comments and blanks and with short local
// names: what the browser runs is the same, in fewer bytes.
function Minify(text) {
  return execFileSync(kEsbuild, ['--loader=js', '--minify', '--log-level=warning'],
                      { input: text, encoding: 'utf8', maxBuffer: 64 << 20 });
}

// The entries of the parts, built by esbuild: app.js with the scripts it
// imports from the parts in it (a dynamic import of one of them becomes a
// call that runs it where the import stood, without a fetch) and the style
// sheet, minified, the .wasm and the icons as they are; each under the name
// [name].[hash] esbuild gives it, which its metafile tells. Answers the
// site's files by name and the hashed name of each plain one.
function Build(partsDir) {
  const out = mkdtempSync(join(tmpdir(), 'buyqv8-finish-'));
  try {
    const metafile = join(out, 'meta.json');
    execFileSync(kEsbuild, [...kEntries, '--bundle', '--format=esm', '--minify',
                            '--loader:.wasm=file', '--loader:.svg=copy', '--loader:.png=copy',
                            '--entry-names=[name].[hash]', '--asset-names=[name].[hash]',
                            `--outdir=${join(out, 'site')}`, `--metafile=${metafile}`, '--log-level=warning'],
                 { cwd: partsDir, stdio: ['ignore', 'inherit', 'inherit'] });
    const { outputs } = JSON.parse(readFileSync(metafile, 'utf8'));
    const files = new Map();  // hashed name -> content
    const hashed = new Map();  // plain name -> hashed name
    const built = new Map();  // plain name -> its output in the metafile
    for (const [path, output] of Object.entries(outputs)) {
      const inputs = Object.keys(output.inputs);
      Require(output.entryPoint || inputs.length === 1, `esbuild wrote ${path} of no one file`);
      const plain = basename(output.entryPoint ?? inputs[0]);
      Require(!hashed.has(plain), `esbuild wrote ${plain} twice`);
      hashed.set(plain, basename(path));
      built.set(plain, output);
      files.set(basename(path), readFileSync(join(out, 'site', basename(path))));
    }
    for (const name of [...kEntries, ...Object.values(kImportedFiles).flat()]) Require(hashed.has(name), `esbuild wrote no ${name}`);
    // The script imports its .wasm and no other script: the loader is in it,
    // and a script that lost its import would load a stale or missing file.
    for (const [name, imported] of Object.entries(kImportedFiles)) {
      const { imports, inputs } = built.get(name);
      for (const file of imported) {
        Require(imports.some((entry) => basename(entry.path) === hashed.get(file)), `${name} does not import ${file}`);
      }
      Require(imports.every((entry) => entry.kind === 'file-loader'), `${name} imports a script`);
      for (const [bundled, into] of kBundledInto) {
        if (into === name) Require(Object.keys(inputs).some((input) => basename(input) === bundled), `${name} does not hold ${bundled}`);
      }
    }
    return { files, hashed };
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}

// A page with each of its slots {{site:NAME}} filled in with the value of
// NAME: the text between the slots stays as it is, whatever it holds.
function FillSlots(name, text, values, required = []) {
  const [first, ...pieces] = text.split(kSlotOpen);
  const filled = new Set();
  let page = first;
  for (const piece of pieces) {
    const end = piece.indexOf(kSlotClose);
    Require(end >= 0, `${name} has an unclosed ${kSlotOpen}`);
    const slot = piece.slice(0, end);
    Require(!kBundledInto.has(slot), `${name} names ${slot}, which is in ${kBundledInto.get(slot)}`);
    Require(values.has(slot), `${name} names ${slot}, which the site does not have`);
    filled.add(slot);
    page += values.get(slot) + piece.slice(end + kSlotClose.length);
  }
  for (const slot of required) Require(filled.has(slot), `${name} does not name ${slot}`);
  return page;
}

// The manifest with its icons' hashed names.
function Manifest(manifest, files) {
  for (const icon of manifest.icons) {
    Require(files.has(icon.src), `${kManifest} names ${icon.src}, which the site does not have`);
    icon.src = files.get(icon.src);
  }
  return JSON.stringify(manifest) + '\n';
}

// The nginx configuration: the template with the site's content types, and
// its security headers and policy in each place that sends them (a location
// with add_header of its own inherits none of the outer ones).
function NginxConf() {
  const template = readFileSync(join(kSourceDir, 'deploy/buyqv8.conf.in'), 'utf8');
  const types = Object.entries(kContentTypes).map(([extension, type]) => [type.split(';')[0], extension.slice(1)]);
  const charsetTypes = Object.values(kContentTypes).filter((type) => type.endsWith('; charset=utf-8'))
    .map((type) => type.split(';')[0]).filter((type) => type !== 'text/html');  // nginx's own
  const AddHeaders = (headers) => Object.entries(headers).map(([name, value]) => {
    Require(!/["$\\{};\n]/.test(value.replaceAll('; ', '')), `${name} cannot be written into nginx's configuration`);
    return `add_header ${name} "${value}" always;`;
  });
  const Fill = (text, name, lines) => {
    let places = 0;
    const filled = text.replace(new RegExp(`^( *)@${name}@$`, 'gm'), (match, indent) => {
      ++places;
      return lines.map((line) => indent + line).join('\n');
    });
    Require(places > 0, `the nginx template has no @${name}@`);
    return filled;
  };
  let conf = Fill(template, 'TYPES', types.map(([type, extension]) => `${type.padEnd(26)} ${extension};`));
  conf = Fill(conf, 'CHARSET_TYPES', [`charset_types ${charsetTypes.join(' ')};`]);
  conf = Fill(conf, 'SECURITY_HEADERS', AddHeaders(kSecurityHeaders));
  return Fill(conf, 'POLICY_HEADERS', AddHeaders(kPolicyHeaders));
}

// Writes `bytes` to `file` unless it holds them already.
function Update(file, bytes) {
  const data = typeof bytes === 'string' ? Buffer.from(bytes) : bytes;
  if (existsSync(file) && readFileSync(file).equals(data)) return;
  writeFileSync(file, data);
}

export async function FinishSite(partsDir, siteDir, nginxDir) {
  const parts = new Map(readdirSync(partsDir).map((name) => [name, readFileSync(join(partsDir, name))]));
  for (const name of [kDocument, kManifest, ...kEntries, ...kBundledInto.keys()]) Require(parts.has(name), `${partsDir} has no ${name}`);

  const { files: built, hashed: renames } = Build(partsDir);
  const site = new Map(built);  // name in the site -> content
  // Whatever else the build gathered keeps its name.
  for (const [name, content] of parts) {
    if (name !== kManifest && !renames.has(name) && !kBundledInto.has(name)) site.set(name, content);
  }
  // The pages: index.html names the hashed files and carries the policy;
  // any other page may name them too.
  const values = new Map([[kPolicySlot, EscapeAttribute(kMetaPolicy)], ...renames]);
  for (const [name, content] of parts) {
    if (extname(name) !== '.html') continue;
    site.set(name, Buffer.from(FillSlots(name, content.toString('utf8'), values, name === kDocument ? kRequiredSlots : [])));
  }
  const manifest = JSON.parse(parts.get(kManifest).toString('utf8'));
  site.set(kManifest, Buffer.from(Manifest(manifest, renames)));

  // The service worker keeps every file of the site, the installed app's
  // icons too, which a browser may ask for offline.
  const stored = [...site.keys()].sort();
  const version = createHash('sha256');
  for (const name of stored) version.update(`${name}\0${Hash(site.get(name))}\n`);
  const worker = Minify(readFileSync(join(kSourceDir, 'service_worker.js'), 'utf8'));
  Require(/\bkSite\b/.test(worker) && !/\bkSite\s*=[^=]/.test(worker), 'service_worker.js does not read kSite alone');
  // A file as the worker names it, relative to itself: the document as "./".
  const WorkerName = (name) => (name === kDocument ? './' : name);
  const files = stored.map(WorkerName);
  const digests = Object.fromEntries([kDocument, kManifest].map((name) => [WorkerName(name), Hash(site.get(name))]));
  site.set(kServiceWorker, Buffer.from(`const kSite = ${JSON.stringify({
    version: version.digest('hex').slice(0, 16), files, digests })};\n${worker}`));

  for (const [name, content] of [...site]) {
    if (!kCompressed.has(extname(name))) continue;
    const gzip = gzipSync(content, { level: 9 });
    const brotli = brotliCompressSync(content, { params: {
      [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY,
      [zlib.BROTLI_PARAM_MODE]: extname(name) === '.wasm' ? zlib.BROTLI_MODE_GENERIC : zlib.BROTLI_MODE_TEXT,
      [zlib.BROTLI_PARAM_SIZE_HINT]: content.length,
    } });
    if (gzip.length < content.length) site.set(`${name}.gz`, gzip);
    if (brotli.length < content.length) site.set(`${name}.br`, brotli);
  }

  mkdirSync(siteDir, { recursive: true });
  for (const [name, content] of site) Update(join(siteDir, name), content);
  for (const name of readdirSync(siteDir)) {
    if (!site.has(name)) rmSync(join(siteDir, name), { recursive: true, force: true });
  }

  mkdirSync(nginxDir, { recursive: true });
  Update(join(nginxDir, 'buyqv8.conf'), NginxConf());
  Update(join(nginxDir, 'buyqv8-brotli.conf'), readFileSync(join(kSourceDir, 'deploy/buyqv8-brotli.conf')));
  return { files: [...site.keys()].sort(), renames };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [partsDir, siteDir, nginxDir] = process.argv.slice(2);
  if (!nginxDir) {
    console.error('usage: node finish_site.mjs PARTS_DIR SITE_DIR NGINX_DIR');
    process.exit(2);
  }
  try {
    await FinishSite(partsDir, siteDir, nginxDir);
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
