// The web edition as an installed app, in Chromium through nginx under a
// sub-path: installable by the browser's own check, whole without a network
// after one visit, and on the new version at the next visit after a
// deployment, which the page says.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, test } from 'node:test';

import { FinishSite } from '../../web/finish_site.mjs';
import { LaunchBrowser, OpenPage } from './browser.mjs';
import { LoadSiteEngine, SiteDir, SiteFileName } from './engine.mjs';
import { StartNginx } from './http.mjs';

const kBase = '/buyqv8/';
const kComma = ','.charCodeAt(0);
const parts = join(dirname(SiteDir()), 'parts');
const engine = await LoadSiteEngine(SiteDir());
const texts = engine.texts();
const appTexts = engine.appTexts();
const work = mkdtempSync(join(tmpdir(), 'buyqv8-offline-'));
after(() => rmSync(work, { recursive: true, force: true }));

// A site of its own, finished from the build's parts, with its nginx
// configuration beside it, so that a test can deploy another version into it.
async function OwnSite(name, partsDir = parts) {
  const siteDir = join(work, name, 'site');
  await FinishSite(partsDir, siteDir, join(work, name, 'nginx'));
  return siteDir;
}

// The stored files as the service worker lists them in sw.js.
function StoredFiles(siteDir, url) {
  const worker = readFileSync(join(siteDir, 'sw.js'), 'utf8');
  const { files } = JSON.parse(/^const kSite = (.*);$/m.exec(worker)[1]);
  return files.map((file) => new URL(file, url).href).sort();
}

// The site's files on disk as the page's addresses: the document as the
// site's own, without the worker itself and the compressed copies.
function SiteFiles(siteDir, url) {
  return readdirSync(siteDir).filter((name) => !/\.(gz|br)$/.test(name) && name !== 'sw.js')
    .map((name) => new URL(name === 'index.html' ? './' : name, url).href).sort();
}

// The page once the service worker controls it; the caches then hold what
// the worker stored at its install.
async function ControlledPage(browser) {
  const opened = await OpenPage(browser);
  await opened.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return opened;
}

const Caches = (page) => page.evaluate(async () => Promise.all((await caches.keys()).map(async (name) => [
  name, (await (await caches.open(name)).keys()).map((request) => request.url).sort()])));

// The document as the worker keeps it.
const StoredDocument = (page, url) => page.evaluate(async (document) => (await caches.match(document)).text(), url);

async function CalculateTypical(page) {
  for (const name of ['rbKorvane', 'chbDravonNew']) await page.locator(`label[for="${name}"]`).click();
  await page.locator('#Button1').click();
  const checked = await page.evaluate((names) => names.reduce(
    (mask, name, i) => mask + (document.getElementById(name).checked ? 2 ** i : 0), 0), texts.fields);
  const expected = engine.quotation(checked, kComma);
  const shown = await page.$$eval('#items tbody tr', (rows) => rows.map((row) => [...row.cells].map((c) => c.textContent)));
  assert.deepEqual(shown, expected.rows.filter(({ kind }) => kind !== 'blank').map(({ label, amount }) => [label, amount]));
  return expected;
}

test('Chromium finds the page installable, with the engine\'s names in its manifest', async () => {
  const siteDir = await OwnSite('installable');
  const nginx = await StartNginx(siteDir, kBase);
  const browser = await LaunchBrowser(nginx.url);
  try {
    const { page, problems } = await ControlledPage(browser);
    const session = await browser.context.newCDPSession(page);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.name, appTexts.name);
    assert.equal(parsed.name, texts.windowTitle);
    assert.equal(parsed.short_name, appTexts.shortName);
    assert.equal(parsed.lang, 'ja');
    assert.equal(parsed.display, 'standalone');
    assert.deepEqual(parsed.icons.map((icon) => icon.sizes), ['any', '192x192', '512x512']);
    for (const icon of parsed.icons) {
      const response = await page.request.get(new URL(icon.src, manifest.url).href);
      assert.equal(response.headers()['content-type'].split(';')[0], icon.type, icon.src);
    }
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    await nginx.stop();
  }
});

test('after one visit, without a network: the page opens, calculates, copies and prints', async () => {
  const siteDir = await OwnSite('offline');
  const nginx = await StartNginx(siteDir, kBase);
  const browser = await LaunchBrowser(nginx.url, { locale: 'ja-JP' });
  try {
    const { page, problems } = await ControlledPage(browser);
    // Exactly the files the worker lists, in one cache.
    const stored = await Caches(page);
    assert.equal(stored.length, 1);
    assert.deepEqual(stored[0][1], StoredFiles(siteDir, nginx.url));
    // Those are every file of the site, the installed app's icons too.
    const files = SiteFiles(siteDir, nginx.url);
    assert.deepEqual(StoredFiles(siteDir, nginx.url), files);

    await nginx.stop();
    await browser.context.setOffline(true);
    // Every request of the page is answered (OpenPage records any that fails).
    await page.reload();
    await page.waitForSelector('html[data-ready]');
    assert.equal(await page.title(), texts.windowTitle);
    const answered = await page.evaluate((urls) => Promise.all(urls.map(async (url) => {
      try {
        return [url, (await fetch(url)).status];
      } catch (error) {
        return [url, String(error)];
      }
    })), files);
    assert.deepEqual(answered, files.map((url) => [url, 200]));

    const expected = await CalculateTypical(page);
    await page.locator('#copyButton').click();
    await page.waitForFunction(() => document.getElementById('status').textContent !== '');
    assert.equal(await page.textContent('#status'), texts.copied);
    const clipboard = await page.evaluate(async () => {
      const [item] = await navigator.clipboard.read({ unsanitized: ['text/html'] });
      return { text: await (await item.getType('text/plain')).text(), html: await (await item.getType('text/html')).text() };
    });
    assert.deepEqual(clipboard, { text: expected.copyText, html: expected.copyHtml });

    const pdf = join(work, 'offline.pdf');
    writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true }));
    assert.match(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }), /^Pages: +1$/m);
    // pdftotext breaks the lines the page wraps and loses the narrow blank of
    // the page's Japanese face: compared without blanks and line breaks.
    const Squash = (text) => text.replace(/[\n \u3000]+/g, '');
    const printed = Squash(execFileSync('pdftotext', ['-raw', '-enc', 'UTF-8', pdf, '-'], { encoding: 'utf8' }));
    const total = expected.rows.find(({ kind }) => kind === 'total');
    for (const piece of [texts.pageTitle, total.label, total.amount, texts.statement]) {
      assert.ok(printed.includes(Squash(piece)), piece);
    }
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    await nginx.stop();
  }
});

// A custom section at the end of a WebAssembly module changes its bytes and
// nothing it does.
function AddCustomSection(wasmFile, text) {
  const name = Buffer.from('buyqv8-test');
  const payload = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(text)]);
  assert.ok(payload.length < 128);  // one byte of LEB128 size
  appendFileSync(wasmFile, Buffer.concat([Buffer.from([0, payload.length]), payload]));
}

test('after a deployment the next visit runs the new engine and says a new version is ready', async () => {
  const siteDir = await OwnSite('deployed');
  const nginx = await StartNginx(siteDir, kBase);
  const browser = await LaunchBrowser(nginx.url, { locale: 'ja-JP' });
  try {
    const { page: oldPage } = await ControlledPage(browser);
    const oldWasm = SiteFileName(siteDir, 'engine.wasm');
    const [[oldCache]] = await Caches(oldPage);
    // Nothing to say after the first visit.
    assert.equal(await oldPage.$('#updateStatus'), null);

    // The next version: the engine's .wasm with other bytes, finished into
    // the folder nginx serves, as a deployment copies it there.
    const nextParts = join(work, 'next-parts');
    cpSync(parts, nextParts, { recursive: true });
    AddCustomSection(join(nextParts, 'engine.wasm'), 'next');
    await FinishSite(nextParts, siteDir, join(work, 'deployed', 'nginx'));
    const newWasm = SiteFileName(siteDir, 'engine.wasm');
    assert.notEqual(newWasm, oldWasm);

    const { page, problems } = await OpenPage(browser);
    const loadedWasm = await page.evaluate(() => performance.getEntriesByType('resource')
      .map((entry) => new URL(entry.name).pathname.split('/').pop()).filter((name) => name.endsWith('.wasm')));
    assert.deepEqual(loadedWasm, [newWasm]);
    await CalculateTypical(page);
    // The new worker has replaced the old cache with the new files, and both
    // pages say so: the new one that it runs the new version, the old one
    // that a reload brings it.
    const updateStatus = (p) => p.waitForFunction(() => document.getElementById('updateStatus')?.textContent)
      .then((handle) => handle.jsonValue());
    assert.equal(await updateStatus(page), appTexts.newVersionInUse);
    assert.equal(await updateStatus(oldPage), appTexts.newVersionReady);
    const stored = await Caches(page);
    assert.equal(stored.length, 1);
    assert.notEqual(stored[0][0], oldCache);
    assert.deepEqual(stored[0][1], StoredFiles(siteDir, nginx.url));
    assert.equal(await StoredDocument(page, nginx.url), readFileSync(join(siteDir, 'index.html'), 'utf8'));

    // A third version, found by the browser between visits (here asked by
    // the page): the browser's cache still holds the second version's
    // document, which the new worker must not keep in place of its own.
    AddCustomSection(join(nextParts, 'engine.wasm'), 'third');
    await FinishSite(nextParts, siteDir, join(work, 'deployed', 'nginx'));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction((ready) => document.getElementById('updateStatus').textContent === ready,
                               appTexts.newVersionReady);
    assert.deepEqual((await Caches(page))[0][1], StoredFiles(siteDir, nginx.url));
    assert.equal(await StoredDocument(page, nginx.url), readFileSync(join(siteDir, 'index.html'), 'utf8'));
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    await nginx.stop();
  }
});
