// The last step of the web edition's build: the site as a web server gets it,
// made from the files the build gathered under their plain names, whatever
// made them.
//
//   node web/finish_site.mjs PARTS_DIR SITE_DIR NGINX_DIR
//
// - app.js and the engine's loader it imports become one module (Debian's
//   esbuild), so that the page fetches, compiles and runs one script.
// - The engine's .wasm, the script, the style sheet and the icons get a
//   content hash in their names, and each file that names one of them names
//   the hashed file (the script its .wasm, index.html all of them, its
//   preloads too), so that a server can let browsers keep them for good.
//   The script and the style sheet are minified (esbuild) before they are
//   hashed.
// - index.html loses its comments and gets the Content-Security-Policy as a
//   <meta> (for servers that send none), the manifest and the theme colours.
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
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, extname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';

import { kContentTypes, kMetaPolicy, kPolicyHeaders, kSecurityHeaders, kServiceWorkerFile } from './site_headers.mjs';

const kSourceDir = dirname(new URL(import.meta.url).pathname);

// The files that get a hashed name, each after the files it names.
const kHashedFiles = ['engine.wasm', 'icon.svg', 'icon-192.png', 'icon-512.png', 'style.css', 'app.js'];
// Each script that goes into the one that imports it, and is not in the
// site: a first visit fetches one module, not a module and then its import.
const kBundledInto = new Map([['engine.js', 'app.js']]);
const kDocument = 'index.html';
const kManifest = 'manifest.webmanifest';
const kServiceWorker = kServiceWorkerFile;
const kCompressed = new Set(['.html', '.css', '.js', '.wasm', '.svg', '.webmanifest']);
// The dark scheme's colour; the light one is the manifest's.
const kDarkThemeColor = '#134e4a';

// Debian's esbuild, which minifies the scripts and the style sheet (a
// build that found it elsewhere names it in BUYQV8_ESBUILD).
const kEsbuild = process.env.BUYQV8_ESBUILD || 'esbuild';
const kMinifiedAs = { '.js': 'js', '.css': 'css' };

const Hash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 16);
const HashedName = (name, bytes) => {
  const extension = extname(name);
  return `${name.slice(0, -extension.length)}.${Hash(bytes)}${extension}`;
};
const EscapeAttribute = (text) => text.replaceAll('&', '&amp;').replaceAll('"', '&quot;').replaceAll('<', '&lt;');

const EscapeRegExp = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// Each quoted mention of a renamed file ("engine.wasm", './engine.js',
// href="style.css"), and in HTML an unquoted attribute value (href=style.css),
// names its new name; a mention in running text stays.
function RenameReferences(text, renames, html = false) {
  if (renames.size === 0) return text;
  const names = [...renames.keys()].map(EscapeRegExp).join('|');
  const quoted = `(["'])(\\./)?(${names})\\1`;
  const bare = html ? `|(=)(\\./)?(${names})(?=[\\s>])` : '';
  return text.replace(new RegExp(quoted + bare, 'g'), (match, quote, dot, name, equals, bareDot, bareName) =>
    (quote ? `${quote}${dot ?? ''}${renames.get(name)}${quote}` : `=${bareDot ?? ''}${renames.get(bareName)}`));
}

// A script or style sheet without its comments and blanks and with short
// local names: what the browser runs is the same, and a first visit loads a
// tenth less.
function Minify(name, text) {
  const loader = kMinifiedAs[extname(name)];
  if (!loader) return text;
  return execFileSync(kEsbuild, [`--loader=${loader}`, '--minify', '--log-level=warning'],
                      { input: text, encoding: 'utf8', maxBuffer: 64 << 20 });
}

// The module `name` of the parts with the scripts it imports from them in
// it, minified: a dynamic import of one of them becomes a call that runs it
// where the import stood, without a fetch.
function Bundle(partsDir, name) {
  return execFileSync(kEsbuild, [join(partsDir, name), '--bundle', '--format=esm', '--minify', '--log-level=warning'],
                      { encoding: 'utf8', maxBuffer: 64 << 20 });
}

function Require(condition, message) {
  if (!condition) throw new Error(`finish_site.mjs: ${message}`);
}

// The page without its comments, which are written for the template's
// readers, with the line breaks after them.
const WithoutComments = (html) => html.replace(/<!--[^]*?-->\r?\n?/g, '');

// The <meta>s and <link> index.html gets at the top of its head, after its
// character set.
function CompleteDocument(html, themeColor) {
  const additions = [
    `<meta http-equiv="Content-Security-Policy" content="${EscapeAttribute(kMetaPolicy)}">`,
    `<link rel="manifest" href="${kManifest}">`,
    `<meta name="theme-color" content="${themeColor}" media="(prefers-color-scheme: light)">`,
    `<meta name="theme-color" content="${kDarkThemeColor}" media="(prefers-color-scheme: dark)">`,
  ].join('\n') + '\n';
  const charset = /<meta\s+charset=[^>]*>\r?\n?/i.exec(html);
  const head = /<head(\s[^>]*)?>\r?\n?/i.exec(html);
  const at = charset ?? head;
  Require(at, `${kDocument} has no <head>`);
  const end = at.index + at[0].length;
  return html.slice(0, end) + (at[0].endsWith('\n') ? '' : '\n') + additions + html.slice(end);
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
  const site = new Map();  // name in the site -> content
  const renames = new Map();  // plain name -> hashed name
  const parts = new Map(readdirSync(partsDir).map((name) => [name, readFileSync(join(partsDir, name))]));
  for (const name of [kDocument, kManifest, ...kHashedFiles, ...kBundledInto.keys()]) Require(parts.has(name), `${partsDir} has no ${name}`);

  for (const name of kHashedFiles) {
    let content = parts.get(name);
    if ([...kBundledInto.values()].includes(name)) {
      content = Buffer.from(RenameReferences(Bundle(partsDir, name), renames));
    } else if (extname(name) !== '.wasm' && extname(name) !== '.png') {
      const text = content.toString('utf8');
      content = Buffer.from(Minify(name, RenameReferences(text, renames)));
    }
    const hashed = HashedName(name, content);
    renames.set(name, hashed);
    site.set(hashed, content);
  }
  // The script names the engine's .wasm (its loader is in it) and imports
  // nothing: one that lost the mention would load a stale or missing file.
  const script = site.get(renames.get('app.js')).toString('utf8');
  Require(script.includes(renames.get('engine.wasm')), 'app.js does not name engine.wasm');
  for (const bundled of kBundledInto.keys()) Require(!script.includes(bundled), `app.js still imports ${bundled}`);
  // Whatever else the build gathered keeps its name.
  for (const [name, content] of parts) {
    if (name !== kDocument && name !== kManifest && !renames.has(name) && !kBundledInto.has(name)) site.set(name, content);
  }

  const manifest = JSON.parse(parts.get(kManifest).toString('utf8'));
  const html = CompleteDocument(RenameReferences(WithoutComments(parts.get(kDocument).toString('utf8')), renames, true),
                                manifest.theme_color);
  for (const name of ['app.js', 'style.css']) {
    Require(new RegExp(`["'=/]${EscapeRegExp(renames.get(name))}["'\\s>]`).test(html), `${kDocument} does not name ${name}`);
  }
  // A preload of a script that went into another would fetch a missing file.
  for (const bundled of kBundledInto.keys()) {
    Require(!new RegExp(`["'=/]${EscapeRegExp(bundled)}["'\\s>]`).test(html), `${kDocument} names ${bundled}, which is in app.js`);
  }
  site.set(kDocument, Buffer.from(html));
  site.set(kManifest, Buffer.from(Manifest(manifest, renames)));

  // The service worker keeps every file of the site, the installed app's
  // icons too, which a browser may ask for offline.
  const stored = [...site.keys()].sort();
  const version = createHash('sha256');
  for (const name of stored) version.update(`${name}\0${Hash(site.get(name))}\n`);
  const worker = Minify(kServiceWorker, readFileSync(join(kSourceDir, 'service_worker.js'), 'utf8'));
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
