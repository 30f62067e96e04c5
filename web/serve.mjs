// A small static server for the built site, on 127.0.0.1 only: the content
// types the page needs (the .wasm as application/wasm, so that it compiles
// while it streams) and the page's Content-Security-Policy.
//
//   node web/serve.mjs SITE_DIR [PORT] [BASE_PATH]
//
// PORT 0 picks a free port; the first line printed is the page's address.
// BASE_PATH (default "/") serves the site under a sub-path, as a web server
// that hosts it beside other pages would.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

export const kContentSecurityPolicy = [
  "default-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self'",
  "img-src 'self'",
  "connect-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
  "frame-ancestors 'none'",
].join('; ');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
};

// Starts serving `siteDir` under `basePath`; resolves to the server once it
// listens.
export function Serve(siteDir, port = 0, basePath = '/') {
  const root = resolve(siteDir);
  const base = basePath.endsWith('/') ? basePath : `${basePath}/`;
  const server = createServer(async (request, response) => {
    const headers = { 'Content-Security-Policy': kContentSecurityPolicy, 'X-Content-Type-Options': 'nosniff',
                      'Cache-Control': 'no-cache' };
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400, { ...headers, 'Content-Type': 'text/plain' }).end('Bad request\n');
      return;
    }
    if (path === base.slice(0, -1)) {
      response.writeHead(301, { ...headers, Location: base }).end();
      return;
    }
    let relative = path.startsWith(base) ? path.slice(base.length) : null;
    if (relative === '') relative = 'index.html';
    const file = relative === null ? null : normalize(join(root, relative));
    const type = file && kTypes[extname(file)];
    if (!file || !file.startsWith(root + sep) || !type || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' }).end('Not found\n');
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { ...headers, 'Content-Type': type, 'Content-Length': body.length });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' }).end('Not found\n');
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
  const [siteDir, port = '8080', basePath = '/'] = process.argv.slice(2);
  if (!siteDir) {
    console.error('usage: node serve.mjs SITE_DIR [PORT] [BASE_PATH]');
    process.exit(2);
  }
  try {
    const server = await Serve(siteDir, Number(port), basePath);
    console.log(`BuyQV8 web edition: ${Address(server, basePath)}  (Ctrl+C stops it)`);
  } catch (error) {
    console.error(`serve.mjs: cannot listen on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  }
}
