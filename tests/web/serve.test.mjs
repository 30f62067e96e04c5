// The development server (web/serve.mjs) over a small site of its own: it
// serves nothing whose real path lies outside the site, only GET and HEAD,
// the compressed file a request accepts, ETags with 304, and refuses bad
// arguments in one line.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, gzipSync } from 'node:zlib';

import { Address, Serve } from '../../web/serve.mjs';
import { kPolicyHeaders, kSecurityHeaders } from '../../web/site_headers.mjs';
import { Get } from './http.mjs';

const kServe = join(import.meta.dirname, '../../web/serve.mjs');
const kBase = '/buyqv8/';
const root = mkdtempSync(join(tmpdir(), 'buyqv8-serve-'));
const site = join(root, 'site');
const kScript = Buffer.from('export const answer = 42;\n'.repeat(20));
const kFiles = {
  'index.html': Buffer.from('<!doctype html><title>t</title>\n'),
  'app.js': kScript,
  'app.js.gz': gzipSync(kScript),
  'app.js.br': brotliCompressSync(kScript),
  'style.css': Buffer.from('p { margin: 0; }\n'),
  'sw.js': Buffer.from("self.addEventListener('fetch', () => {});\n"),
};
let server;
let url;

before(async () => {
  mkdirSync(join(root, 'elsewhere'), { recursive: true });
  mkdirSync(site);
  for (const [name, content] of Object.entries(kFiles)) writeFileSync(join(site, name), content);
  writeFileSync(join(root, 'secret.html'), 'outside the site\n');
  writeFileSync(join(root, 'elsewhere', 'secret.js'), 'outside the site\n');
  symlinkSync('../secret.html', join(site, 'link.html'));
  symlinkSync('../elsewhere', join(site, 'linked'));
  symlinkSync('app.js', join(site, 'same.js'));
  server = await Serve(site, 0, kBase);
  url = Address(server, kBase);
});
after(async () => {
  await new Promise((resolve) => server?.close(resolve));
  rmSync(root, { recursive: true, force: true });
});

test('nothing whose real path lies outside the site, through a link or a path', async () => {
  const origin = new URL(url).origin;
  for (const path of ['link.html', 'linked/secret.js', '../secret.html', '%2e%2e/secret.html', '..%2fsecret.html',
                      'app.js.gz', 'missing.js']) {
    const response = await Get(`${origin}${kBase}${path}`);
    assert.equal(response.status, 404, path);
    assert.equal(response.headers['content-security-policy'], kPolicyHeaders['Content-Security-Policy'], path);
  }
  // A link that stays inside the site is served.
  const inside = await Get(`${url}same.js`);
  assert.equal(inside.status, 200);
  assert.ok(inside.body.equals(kScript));
});

test('the security headers with every answer, the policy with the page, the worker and its own answers', async () => {
  const kCases = [
    // path, status, whether the policy goes with it
    ['', 200, true],
    ['sw.js', 200, true],
    ['missing.js', 404, true],
    ['app.js', 200, false],
    ['style.css', 200, false],
  ];
  for (const [path, status, policy] of kCases) {
    for (const headers of [{}, { 'If-None-Match': '*' }]) {
      const response = await Get(url + path, headers);
      const where = `${path} ${JSON.stringify(headers)}`;
      assert.equal(response.status, status === 200 && headers['If-None-Match'] ? 304 : status, where);
      for (const [name, value] of Object.entries(kSecurityHeaders)) {
        assert.equal(response.headers[name.toLowerCase()], value, `${where}: ${name}`);
      }
      assert.equal(response.headers['content-security-policy'],
                   policy ? kPolicyHeaders['Content-Security-Policy'] : undefined, where);
    }
  }
});

test('only GET and HEAD: any other method gets 405 with Allow', async () => {
  for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS']) {
    for (const path of ['', 'app.js', 'missing.js']) {
      const response = await Get(url + path, {}, method);
      assert.equal(response.status, 405, `${method} ${path}`);
      assert.equal(response.headers.allow, 'GET, HEAD', `${method} ${path}`);
    }
  }
  const head = await Get(`${url}app.js`, {}, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], String(kScript.length));
  assert.equal(head.body.length, 0);
});

test('the .br or .gz beside a file, as Accept-Encoding asks, with Vary', async () => {
  const kCases = [
    // Accept-Encoding, the coding sent
    ['gzip, deflate, br', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip', 'gzip'],
    ['gzip;q=0.5, br;q=0.1', 'br'],  // the smaller file, whatever the weights
    ['*', 'br'],
    ['*, br;q=0', 'gzip'],
    ['gzip;q=0', undefined],
    ['identity', undefined],
    [undefined, undefined],
  ];
  for (const [accepted, coding] of kCases) {
    const response = await Get(`${url}app.js`, accepted === undefined ? {} : { 'Accept-Encoding': accepted });
    const where = `Accept-Encoding: ${accepted}`;
    assert.equal(response.status, 200, where);
    assert.equal(response.headers['content-encoding'], coding, where);
    assert.ok(response.body.equals(kFiles[coding ? `app.js.${coding === 'gzip' ? 'gz' : 'br'}` : 'app.js']), where);
    assert.equal(response.headers['content-type'], 'text/javascript; charset=utf-8', where);
    assert.equal(response.headers.vary, 'Accept-Encoding', where);
  }
  // A file without compressed ones beside it goes as it is.
  const plain = await Get(`${url}style.css`, { 'Accept-Encoding': 'gzip, br' });
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.ok(plain.body.equals(kFiles['style.css']));
});

test('an ETag for each file as sent, and 304 for a revalidation that names it', async () => {
  const plain = await Get(`${url}app.js`);
  const packed = await Get(`${url}app.js`, { 'Accept-Encoding': 'gzip' });
  assert.match(plain.headers.etag, /^"[^"]+"$/);
  assert.notEqual(packed.headers.etag, plain.headers.etag);
  const kCases = [
    // If-None-Match, Accept-Encoding, status
    [plain.headers.etag, undefined, 304],
    [`W/${plain.headers.etag}`, undefined, 304],
    [`"other", ${plain.headers.etag}`, undefined, 304],
    ['*', undefined, 304],
    [packed.headers.etag, 'gzip', 304],
    ['"other"', undefined, 200],
    [plain.headers.etag, 'gzip', 200],  // another file is sent
  ];
  for (const [tag, accepted, status] of kCases) {
    const headers = { 'If-None-Match': tag, ...(accepted ? { 'Accept-Encoding': accepted } : {}) };
    const response = await Get(`${url}app.js`, headers);
    const where = `If-None-Match: ${tag}, Accept-Encoding: ${accepted}`;
    assert.equal(response.status, status, where);
    assert.equal(response.body.length === 0, status === 304, where);
    assert.equal(response.headers['cache-control'], 'no-cache', where);
  }
});

test('bad arguments are refused in one line with a non-zero status', async () => {
  const busy = await Serve(site, 0, '/');
  try {
    const kCases = [
      // arguments, exit status, the line starts with
      [[], 2, 'usage: '],
      [[join(root, 'missing')], 2, 'serve.mjs: no site folder: '],
      [[join(site, 'app.js')], 2, 'serve.mjs: no site folder: '],
      [[site, 'abc'], 2, 'serve.mjs: not a port'],
      [[site, '70000'], 2, 'serve.mjs: not a port'],
      [[site, '-1'], 2, 'serve.mjs: not a port'],
      [[site, '8080', 'buyqv8'], 2, 'serve.mjs: the base path must start with a slash'],
      [[site, String(busy.address().port)], 1, 'serve.mjs: cannot listen on 127.0.0.1:'],
    ];
    for (const [args, status, start] of kCases) {
      const run = spawnSync(process.execPath, [kServe, ...args], { encoding: 'utf8', timeout: 10000 });
      const where = args.join(' ');
      assert.equal(run.status, status, where);
      assert.equal(run.stdout, '', where);
      assert.ok(run.stderr.startsWith(start), `${where}: ${run.stderr}`);
      assert.equal(run.stderr.trimEnd().split('\n').length, 1, `${where}: ${run.stderr}`);
    }
  } finally {
    await new Promise((resolve) => busy.close(resolve));
  }
  for (const args of [[join(root, 'missing'), 0, '/'], [site, 70000, '/'], [site, 0, 'buyqv8']]) {
    await assert.rejects(Serve(...args), /^Error: (no site folder|not a port|the base path)/, args.join(' '));
  }
});
