// The shipped nginx configuration over the built site, run by
// web/deploy/nginx.sh with Debian's nginx at the top and under a sub-path:
// what each file is sent as, seen in real requests, and the typical use in
// Chromium through it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { HeadersFor, kContentTypes, kPolicyHeaders, kSecurityHeaders } from '../../web/site_headers.mjs';
import { LaunchBrowser, OpenPage } from './browser.mjs';
import { LoadSiteEngine, SiteDir } from './engine.mjs';
import { Get, StartNginx } from './http.mjs';

const site = SiteDir();
const kBrotli = existsSync('/usr/lib/nginx/modules/ngx_http_brotli_static_module.so');
const kCompressedSuffix = /\.(gz|br)$/;
const files = readdirSync(site).filter((name) => !kCompressedSuffix.test(name));
const compressed = files.filter((name) => existsSync(join(site, `${name}.gz`)));
const kForever = 'public, max-age=31536000, immutable';
const CacheControlOf = (name) => (/\.[A-Z2-7]{8}\.[a-z]+$/.test(name) ? kForever : 'no-cache');

// The security headers of every answer, and the policy exactly where the
// site's headers give it: the page, the worker, SVGs and error pages.
const kErrorPageHeaders = { ...kPolicyHeaders, ...kSecurityHeaders };
function ExpectSecurityHeaders(response, where, expected = HeadersFor(where)) {
  for (const name of new Set([...Object.keys(kErrorPageHeaders), ...Object.keys(expected)])) {
    assert.equal(response.headers[name.toLowerCase()], expected[name], `${where}: ${name}`);
  }
}

test('the site has what nginx serves: every text file and the .wasm beside a .gz and a .br', () => {
  assert.ok(files.some((name) => name.endsWith('.wasm')));
  for (const name of files) {
    const packed = !name.endsWith('.png');
    assert.equal(existsSync(join(site, `${name}.gz`)), packed, `${name}.gz`);
    assert.equal(existsSync(join(site, `${name}.br`)), packed, `${name}.br`);
  }
  // The types and headers nginx is held to below: the .wasm must compile
  // while it streams, and only the header can refuse framing.
  assert.equal(kContentTypes['.wasm'], 'application/wasm');
  assert.equal(kContentTypes['.js'], 'text/javascript; charset=utf-8');
  assert.match(kPolicyHeaders['Content-Security-Policy'], /(^|; )frame-ancestors 'none'(;|$)/);
  // The page and its worker take the policy; the files they load do not.
  for (const name of ['index.html', 'sw.js']) assert.ok(HeadersFor(name)['Content-Security-Policy'], name);
  for (const name of files.filter((file) => /\.(css|js|wasm|png|webmanifest)$/.test(file) && file !== 'sw.js')) {
    assert.equal(HeadersFor(name)['Content-Security-Policy'], undefined, name);
  }
});

test('nginx.sh refuses what it cannot serve in one line, before starting nginx', () => {
  // A site folder with no configuration beside it.
  const bare = mkdtempSync(join(tmpdir(), 'buyqv8-bare-'));
  mkdirSync(join(bare, 'site'));
  const kCases = [
    // arguments, the line after "nginx.sh: "
    [[site], 'usage: '],
    [[join(bare, 'missing'), '8080'], 'no site folder: '],
    [[join(bare, 'site'), '8080'], 'no configuration beside the site: '],
    [[site, '0'], 'not a port from 1 to 65535: 0'],
    [[site, '65536'], 'not a port from 1 to 65535: 65536'],
    [[site, '80a'], 'not a port from 1 to 65535: 80a'],
    [[site, '8080', 'buyqv8'], 'not a base path of plain segments with its leading slash: buyqv8'],
    [[site, '8080', '/a/../b/'], 'not a base path'],
    [[site, '8080', '/a;b/'], 'not a base path'],
  ];
  try {
    for (const [args, start] of kCases) {
      const run = spawnSync('bash', [join(import.meta.dirname, '../../web/deploy/nginx.sh'), ...args],
                            { encoding: 'utf8', timeout: 10000 });
      const where = args.join(' ');
      assert.equal(run.status, 2, where);
      assert.equal(run.stdout, '', where);
      assert.ok(run.stderr.startsWith(`nginx.sh: ${start}`), `${where}: ${run.stderr}`);
      assert.equal(run.stderr.trimEnd().split('\n').length, 1, `${where}: ${run.stderr}`);
    }
  } finally {
    rmSync(bare, { recursive: true });
  }
});

for (const base of ['/', '/buyqv8/']) describe(`nginx, the site under ${base}`, () => {
  let nginx;
  before(async () => { nginx = await StartNginx(site, base); });
  after(async () => { await nginx?.stop(); });

  test('each file with its type, its bytes, the security headers and how long it may be kept', async () => {
    for (const name of [...files, '']) {
      const response = await Get(nginx.url + name);
      const file = name || 'index.html';
      assert.equal(response.status, 200, file);
      assert.equal(response.headers['content-type'], kContentTypes[extname(file)], file);
      assert.equal(response.headers['content-encoding'], undefined, file);
      assert.ok(response.body.equals(readFileSync(join(site, file))), file);
      assert.equal(response.headers['cache-control'], CacheControlOf(file), file);
      // A validator only where the file may change under its name.
      assert.equal(response.headers.etag === undefined, CacheControlOf(file) === kForever, file);
      assert.equal(response.headers.server, 'nginx', file);
      ExpectSecurityHeaders(response, file);
    }
  });

  test('the .br or .gz beside a file, as the request accepts, with Vary', async () => {
    const kCases = [
      ['gzip', 'gzip'],
      ['gzip, deflate, br', kBrotli ? 'br' : 'gzip'],
      ['br', kBrotli ? 'br' : undefined],
      ['identity', undefined],
    ];
    for (const name of compressed) {
      for (const [accepted, coding] of kCases) {
        const response = await Get(nginx.url + name, { 'Accept-Encoding': accepted });
        const where = `${name}, Accept-Encoding: ${accepted}`;
        assert.equal(response.headers['content-encoding'], coding, where);
        const sent = join(site, coding ? `${name}.${coding === 'gzip' ? 'gz' : 'br'}` : name);
        assert.ok(response.body.equals(readFileSync(sent)), where);
        assert.equal(response.headers['content-type'], kContentTypes[extname(name)], where);
        assert.match(response.headers.vary ?? '', /Accept-Encoding/, where);
        assert.equal(response.headers['cache-control'], CacheControlOf(name), where);
      }
    }
  });

  test('a revalidation of the page gets a 304 while it is unchanged', async () => {
    for (const accepted of ['gzip', 'identity']) {
      const first = await Get(nginx.url, { 'Accept-Encoding': accepted });
      assert.ok(first.headers.etag, accepted);
      const again = await Get(nginx.url, { 'Accept-Encoding': accepted, 'If-None-Match': first.headers.etag });
      assert.equal(again.status, 304, accepted);
      assert.equal(again.body.length, 0, accepted);
      assert.equal(again.headers['cache-control'], 'no-cache', accepted);
      ExpectSecurityHeaders(again, `304, ${accepted}`, HeadersFor('index.html'));
    }
  });

  test('nothing outside the site: the configuration and parts beside it, other paths', async () => {
    const origin = new URL(nginx.url).origin;
    // Climbing out: nginx refuses a path above its root as a bad request;
    // under a sub-path it lands outside the site's location.
    const climbing = ['../nginx/buyqv8.conf', '%2e%2e/nginx/buyqv8.conf', '..%2fnginx/buyqv8.conf',
                      'a/../../parts/engine.js'];
    for (const path of climbing) {
      assert.equal((await Get(origin + base + path)).status, base === '/' ? 400 : 404, path);
    }
    // Inside the site's location: what the site does not have.
    const packed = readdirSync(site).find((name) => name.endsWith('.gz'));
    for (const path of ['missing.js', 'index.htm', `${packed}x`, 'nginx/buyqv8.conf']) {
      const response = await Get(origin + base + path);
      assert.equal(response.status, 404, path);
      ExpectSecurityHeaders(response, path, kErrorPageHeaders);
    }
    if (base !== '/') {
      // The last one climbs out where a location without its slash meets an alias.
      for (const path of ['/', '/index.html', '/nginx/buyqv8.conf', `${base.slice(0, -1)}x/index.html`,
                          `${base.slice(0, -1)}../nginx/buyqv8.conf`]) {
        assert.equal((await Get(origin + path)).status, 404, path);
      }
      // Typed or pasted without its slash, a link keeps its query as given.
      for (const query of ['', '?user=new&product=korvane&edition=zentavo', '?product=%6Borvane&sub=0', '?a+b=%20&&']) {
        const response = await Get(origin + base.slice(0, -1) + query);
        assert.equal(response.status, 301, query);
        const location = new URL(response.headers.location);
        assert.equal(location.pathname + location.search, base + query, query);
        assert.equal(response.headers.server, 'nginx', query);
      }
    }
  });

  test('an address too long for nginx gets the Japanese page that leads to the form', async () => {
    const engine = await LoadSiteEngine(site);
    const long = `?product=korvane&${'x=1&'.repeat(2560)}`;
    const response = await Get(nginx.url + long);
    assert.equal(response.status, 414);
    assert.equal(response.headers['content-type'], kContentTypes['.html']);
    ExpectSecurityHeaders(response, 'too-long.html', kErrorPageHeaders);
    const body = response.body.toString('utf8');
    assert.ok(body.includes(engine.pageTexts().addressTooLong), body);
    const browser = await LaunchBrowser(nginx.url, { locale: 'ja-JP' });
    try {
      const page = await browser.context.newPage();
      await page.goto(nginx.url + long);
      await page.getByRole('link', { name: engine.pageTexts().openPage }).click();
      await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
      assert.equal(page.url(), nginx.url);
    } finally {
      await browser.close();
    }
  });

  if (base !== '/') test('the typical use in Chromium through nginx, every file compressed', async () => {
    const engine = await LoadSiteEngine(site);
    const texts = engine.texts();
    const browser = await LaunchBrowser(nginx.url, { locale: 'ja-JP' });
    try {
      const codings = new Map();
      browser.context.on('response', (response) => {
        codings.set(new URL(response.url()).pathname, response.headers()['content-encoding']);
      });
      const { page, problems } = await OpenPage(browser);
      for (const name of ['rbKorvane', 'chbDravonNew']) await page.locator(`label[for="${name}"]`).click();
      await page.locator('#Button1').click();
      const checked = await page.evaluate((names) => names.reduce(
        (mask, name, i) => mask + (document.getElementById(name).checked ? 2 ** i : 0), 0), texts.fields);
      const expected = engine.quotation(checked, ','.charCodeAt(0));
      const shown = await page.$$eval('#items tbody tr', (rows) => rows.map((row) => [...row.cells].map((c) => c.textContent)));
      assert.deepEqual(shown, expected.rows.filter(({ kind }) => kind !== 'blank').map(({ label, amount }) => [label, amount]));
      assert.ok(expected.rows.some(({ kind }) => kind === 'total'));
      // The document, the style sheet, the scripts and the .wasm all came compressed.
      const loaded = [...codings].filter(([path]) => !path.endsWith('.svg') && !path.endsWith('sw.js'));
      assert.ok(loaded.length >= 5, JSON.stringify(loaded));
      for (const [path, coding] of loaded) assert.equal(coding, kBrotli ? 'br' : 'gzip', path);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  });
});
