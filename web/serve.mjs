// The development server of the web edition: the built site on 127.0.0.1
// only, for `scripts/run --web`, the tests and the benchmark. A real server
// takes the nginx configuration the build writes beside the site
// (web/deploy/, README). It sends what the page needs as nginx does: the
// content types and security headers of web/site_headers.mjs (the policy
// with the files that take it and its own answers), the .br or
// .gz file beside a file when the browser accepts it, and an ETag that a
// revalidation gets a 304 for; it lets browsers keep nothing without asking.
//
//   node web/serve.mjs SITE_DIR [PORT] [BASE_PATH]
//
// PORT (default 8080) 0 picks a free port; the first line printed is the
// page's address. BASE_PATH (default "/") serves the site under a sub-path,
// as a web server that hosts it beside other pages would.
import { realpathSync, statSync } from 'node:fs';
import { readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { basename, extname, join, normalize, sep } from 'node:path';

import { HeadersFor, kContentTypes, kPolicyHeaders, kSecurityHeaders } from './site_headers.mjs';

export { kContentSecurityPolicy } from './site_headers.mjs';

// The compressed files the build writes beside a file, the better first.
const kEncodings = [['br', '.br'], ['gzip', '.gz']];
const kAllowed = 'GET, HEAD';

// The codings the request accepts: Accept-Encoding with its q-values.
function AcceptedCodings(header = '') {
  const weights = new Map();
  for (const part of header.split(',')) {
    const [coding, ...parameters] = part.trim().toLowerCase().split(';');
    if (!coding) continue;
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    weights.set(coding, q ? Number(q.slice(2)) : 1);
  }
  return (coding) => (weights.get(coding) ?? weights.get('*') ?? 0) > 0;
}

// Whether If-None-Match names `etag` (weak comparison, as for a GET).
function Matches(ifNoneMatch, etag) {
  if (!ifNoneMatch) return false;
  const strip = (tag) => tag.trim().replace(/^W\//, '');
  return ifNoneMatch.split(',').some((tag) => tag.trim() === '*' || strip(tag) === strip(etag));
}

// The real path of `file` if it is a regular file inside `root` (a real
// path): a symbolic link may lead out of the site.
async function InsideSite(root, file) {
  try {
    const real = await realpath(file);
    return real.startsWith(root + sep) && (await stat(real)).isFile() ? real : null;
  } catch {
    return null;
  }
}

// The file of the site a request path names, or null.
async function SiteFile(root, relative) {
  const file = normalize(join(root, relative));
  if (!file.startsWith(root + sep) || !kContentTypes[extname(file)]) return null;
  return InsideSite(root, file);
}

// The compressed file beside `file` that the request accepts, with its
// coding, or the file itself.
async function Variant(root, file, accepts) {
  for (const [coding, suffix] of kEncodings) {
    const variant = accepts(coding) && await InsideSite(root, file + suffix);
    if (variant) return { path: variant, coding };
  }
  return { path: file, coding: null };
}

// Refuses what cannot be served, in one line each.
function CheckArguments(siteDir, port, basePath) {
  let isDir = false;
  try {
    isDir = statSync(siteDir).isDirectory();
  } catch {
    // reported below
  }
  if (!isDir) throw new Error(`no site folder: ${siteDir}`);
  if (!Number.isInteger(port) || port < 0 || port > 65535) throw new Error(`not a port from 0 to 65535: ${port}`);
  if (typeof basePath !== 'string' || !basePath.startsWith('/')) {
    throw new Error(`the base path must start with a slash: ${basePath}`);
  }
}

// Starts serving `siteDir` under `basePath`; resolves to the server once it
// listens, rejects with a one-line message for a missing folder, a bad port
// or a base path without its leading slash.
export async function Serve(siteDir, port = 0, basePath = '/') {
  CheckArguments(siteDir, port, basePath);
  const root = realpathSync(siteDir);
  const base = basePath.endsWith('/') ? basePath : `${basePath}/`;
  const server = createServer(async (request, response) => {
    // An answer of the server's own is a document, with the policy.
    const own = { ...kPolicyHeaders, ...kSecurityHeaders };
    const plain = (status, text, extra = {}) => response
      .writeHead(status, { ...own, 'Content-Type': 'text/plain; charset=utf-8', ...extra })
      .end(request.method === 'HEAD' ? undefined : text);
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      plain(405, 'Method not allowed\n', { Allow: kAllowed });
      return;
    }
    let path;
    let query;
    try {
      const url = new URL(request.url, 'http://localhost');
      path = decodeURIComponent(url.pathname);
      query = url.search;
    } catch {
      plain(400, 'Bad request\n');
      return;
    }
    // The base path without its slash: a link typed that way keeps its query.
    if (path === base.slice(0, -1)) {
      response.writeHead(301, { ...own, Location: base + query }).end();
      return;
    }
    let relative = path.startsWith(base) ? path.slice(base.length) : null;
    if (relative === '') relative = 'index.html';
    const file = relative === null ? null : await SiteFile(root, relative);
    if (!file) {
      plain(404, 'Not found\n');
      return;
    }
    const { path: served, coding } = await Variant(root, file, AcceptedCodings(request.headers['accept-encoding']));
    try {
      const info = await stat(served);
      const etag = `"${info.size.toString(16)}-${Math.trunc(info.mtimeMs).toString(16)}"`;
      const validators = { ...HeadersFor(basename(file)), 'Cache-Control': 'no-cache', ETag: etag, Vary: 'Accept-Encoding' };
      if (Matches(request.headers['if-none-match'], etag)) {
        response.writeHead(304, validators).end();
        return;
      }
      const headers = { ...validators, 'Content-Type': kContentTypes[extname(file)] };
      if (coding) headers['Content-Encoding'] = coding;
      const body = await readFile(served);
      response.writeHead(200, { ...headers, 'Content-Length': body.length });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      plain(404, 'Not found\n');
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolvePromise(server));
  });
}

export function Address(server, basePath = '/') {
  const base = basePath.endsWith('/') ? basePath : `${basePath}/`;
  return `http://127.0.0.1:${server.address().port}${base}`;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const [siteDir, portText = '8080', basePath = '/'] = args;
  if (!siteDir || args.length > 3) {
    console.error('usage: node serve.mjs SITE_DIR [PORT] [BASE_PATH]');
    process.exit(2);
  }
  const port = /^[0-9]{1,5}$/.test(portText) ? Number(portText) : NaN;
  try {
    const server = await Serve(siteDir, Number.isNaN(port) ? portText : port, basePath);
    console.log(`BuyQV8 web edition, development server: ${Address(server, basePath)}  (Ctrl+C stops it)`);
  } catch (error) {
    console.error(`serve.mjs: ${error.code === 'EADDRINUSE' || error.code === 'EACCES'
      ? `cannot listen on 127.0.0.1:${portText}: ${error.message}` : error.message}`);
    process.exit(error.code ? 1 : 2);  // a failed listen has a system error code
  }
}
