// The page on the way to it, in Debian's Chromium: a link as mail and chat
// programs pass it on, a click while the engine is still on its way, a
// browser of any locale, and a load that is slow, stalls or loses its style
// sheet. Every expectation comes from the WebAssembly engine in Node or from
// the browser's own URLSearchParams and Intl.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { ControlMasks, ExpectedShown, OpenPage, ShownResult, StartBrowser } from './browser.mjs';
import { LoadSiteEngine, SiteDir, SiteFileName } from './engine.mjs';

const engine = await LoadSiteEngine(SiteDir());
const texts = engine.texts();
const pageTexts = engine.pageTexts();
const fields = texts.fields;
const Route = (plainName) => `**/${SiteFileName(SiteDir(), plainName)}`;
const ControlState = (page) => ControlMasks(page, fields);
const IsChecked = (page, id) => page.evaluate((name) => document.getElementById(name).checked, id);

// Holding or blocking a request needs it to reach the network, where a
// route sees it: no service worker.
let browser;
before(async () => { browser = await StartBrowser(SiteDir(), { locale: 'ja-JP', serviceWorkers: 'block' }); });
after(async () => { await browser?.close(); });

// A request held until release() is called.
async function Hold(page, plainName) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route(Route(plainName), async (route) => {
    await held;
    await route.continue().catch(() => {});
  });
  return () => release();
}

// Each key and value of the address, and the one control each value stands for.
const kKeys = {
  user: { florenta: 'rbFlorenta', qv7: 'rbQV7', qv2: 'rbQV2', new: 'rbNewUser' },
  product: { vantrel: 'rbVantrel', korvane: 'rbKorvane', lumetra: 'rbLumetra' },
  edition: { fennix: 'rbFennix', corvalo: 'rbCorvalo', maristan: 'rbMaristan', quelloro: 'rbQuelloro', zentavo: 'rbZentavo' },
  sub: { 1: 'rbWithSubScription', 0: 'rbWithoutSubScription' },
  aerolis: { upg: 'chbAerolisUpg', new: 'chbAerolisNew' },
  dravon: { upg: 'chbDravonUpg', new: 'chbDravonNew' },
};

// Encoded as mail and chat programs, or people, leave them.
const kEncoded = [
  '?product=%6Borvane',
  '?%70roduct=%4B%4F%52%56%41%4E%45&edition=%7aentavo',
  '?user=%6Eew&product=korvane&sub=%30&dravon=n%65w',
  '?product=korvane&product=%6Borvane',
  '?product=kor%76ane%',
  '?product=%6korvane&edition=maristan',
  '?product=korvane+&edition=quelloro',
  '?product%3Dkorvane',
  '?product=lumetra%26edition%3Dzentavo',
  '?%65dition=zentavo&user=%E3%81%82',
];

test('an encoded address is read as the browser\'s URLSearchParams decodes it', async () => {
  const page = await browser.context.newPage();
  for (const query of kEncoded) {
    await page.goto(browser.url + query);
    await page.waitForSelector('html[data-ready]');
    // The parameters the browser decodes that name a key and one of its
    // values, each key once, as a plain address.
    const entries = await page.evaluate((q) => [...new URLSearchParams(q)], query);
    const counts = new Map();
    for (const [name] of entries) counts.set(name.toLowerCase(), (counts.get(name.toLowerCase()) ?? 0) + 1);
    const taken = entries.filter(([name, value]) => counts.get(name.toLowerCase()) === 1 &&
      Object.hasOwn(kKeys, name.toLowerCase()) && Object.hasOwn(kKeys[name.toLowerCase()], value.toLowerCase()));
    const plain = `?${taken.map(([name, value]) => `${name.toLowerCase()}=${value.toLowerCase()}`).join('&')}`;
    const expected = engine.readQuery(plain);
    assert.equal(expected.dropped, '', `${query}: ${plain} is plain`);
    assert.deepEqual(await ControlState(page), [expected.checked, expected.enabled], `${query} as ${plain}`);
    const status = await page.textContent('#status');
    assert.equal(status === '', taken.length === entries.length, `${query}: ${status}`);
    assert.doesNotMatch(status, /（）/, query);
  }
  await page.close();
});

// Every key and value once in each of the 1,080 selections' addresses,
// reachable or not; "" a pack not chosen.
function AllAddresses() {
  let addresses = [''];
  for (const [key, values] of Object.entries(kKeys)) {
    const choices = Object.keys(values).concat(values === kKeys.aerolis || values === kKeys.dravon ? [''] : []);
    addresses = addresses.flatMap((start) => choices.map((value) => (value ? `${start}&${key}=${value}` : start)));
  }
  return addresses.map((address) => `?${address.slice(1)}`);
}

test('a key the settled rules allow is kept, and every dropped key says why: all 1,080 addresses', async () => {
  const addresses = AllAddresses();
  assert.equal(new Set(addresses).size, 1080);
  let dropping = 0;
  for (const address of addresses) {
    const reading = engine.readQuery(address);
    assert.doesNotMatch(reading.dropped, /（）/, address);
    if (reading.dropped) ++dropping;
    // Whatever the reading keeps is written back whole, and read again drops nothing.
    assert.equal(engine.readQuery(engine.writeQuery(reading.checked)).dropped, '', address);
    // A pack the address names is kept whenever the settled controls offer its box.
    const settledEnabled = reading.enabled;
    for (const key of ['aerolis', 'dravon']) {
      const value = new URLSearchParams(address).get(key);
      if (!value) continue;
      const bit = 2 ** fields.indexOf(kKeys[key][value]);
      if ((settledEnabled & bit) !== 0) assert.notEqual(reading.checked & bit, 0, `${address}: ${key}=${value}`);
    }
  }
  assert.ok(dropping > 0 && dropping < 1080, `${dropping} drop something`);

  // In the page: Vantrel with Fennix settles on Corvalo, which offers Dravon.
  const page = await browser.context.newPage();
  const query = '?product=vantrel&edition=fennix&dravon=new';
  await page.goto(browser.url + query);
  await page.waitForSelector('html[data-ready]');
  for (const [id, checked] of [['rbVantrel', true], ['rbCorvalo', true], ['rbFennix', false], ['chbDravonNew', true]]) {
    assert.equal(await IsChecked(page, id), checked, id);
  }
  assert.equal(await page.textContent('#status'), engine.readQuery(query).dropped);
  assert.match(await page.textContent('#status'), /「edition=fennix」（Vantrel には Fennix がありません）$/);
  assert.equal(new URL(page.url()).search, '?user=qv7&product=vantrel&edition=corvalo&sub=1&dravon=new');
  await page.close();
});

// Clicked while engine.wasm (or app.js, before any script runs) is held:
// the link's choices and the click both stand once it arrives, and what the
// rules undo of the click is said.
const kEarlyClicks = [
  // the link, what is clicked before the engine arrives, what then holds
  ['?user=new&product=korvane&edition=zentavo', ['rbWithoutSubScription'],
   '?user=new&product=korvane&edition=zentavo&sub=0'],
  ['?user=new&product=korvane&edition=zentavo', ['rbLumetra', 'chbDravonNew', 'rbFlorenta'],
   '?user=florenta&product=lumetra&edition=zentavo&sub=1'],
  ['?product=korvane&edition=corvalo', ['chbDravonNew'], '?user=qv7&product=korvane&edition=corvalo&sub=1&dravon=new'],
  ['', ['rbKorvane', 'chbDravonUpg', 'chbDravonNew'], '?user=qv7&product=korvane&edition=corvalo&sub=1&dravon=new'],
  ['?user=new&product=korvane&edition=zentavo', ['rbWithoutSubScription', 'chbDravonNew'],
   '?user=new&product=korvane&edition=zentavo&sub=0', 'app.js'],
];

test('a click before the engine arrives keeps the link\'s choices, and the click', async () => {
  for (const [link, clicks, holds, held = 'engine.wasm'] of kEarlyClicks) {
    const page = await browser.context.newPage();
    const release = await Hold(page, held);
    // A held module script holds DOMContentLoaded too: the clicks wait for
    // their labels alone.
    await page.goto(browser.url + link, { waitUntil: 'commit' });
    if (held === 'engine.wasm') await page.waitForFunction(() => document.documentElement.dataset.engine === 'loading');
    for (const id of clicks) await page.locator(`label[for="${id}"]`).click();
    release();
    await page.waitForSelector('html[data-ready]');
    const expected = engine.readQuery(holds);
    const where = `${link} ${clicks.join(' ')}, ${held} held`;
    assert.deepEqual(await ControlState(page), [expected.checked, expected.enabled], where);
    assert.equal(new URL(page.url()).search, holds, where);
    // A box the link's edition does not offer is cleared, and said.
    if (clicks.includes('chbDravonNew') && !holds.includes('dravon')) {
      assert.match(await page.textContent('#status'), /Dravon/, where);
    }
    await page.close();
  }
});

// The locales' own separators of large numbers, which es-ES and pl-PL do
// not put into four digits.
const kLocales = [
  ['ja-JP', ','],
  ['en-US', ','],
  ['es-ES', '.'],
  ['de-DE', '.'],
  ['pl-PL', '\u00a0'],
  ['fr-FR', '\u202f'],
  ['de-CH', "'"],
  ['en-IN', ','],
];

test('amounts group as the browser\'s locale groups large numbers', async () => {
  for (const [locale, separator] of kLocales) {
    const own = await StartBrowser(SiteDir(), { locale, serviceWorkers: 'block' });
    try {
      const { page, problems } = await OpenPage(own);
      assert.equal(await page.evaluate(() => new Intl.NumberFormat().formatToParts(1234567)
        .find((part) => part.type === 'group')?.value), separator, `${locale} in this Chromium`);
      await page.locator('label[for="rbKorvane"]').click();
      await page.locator('#Button1').click();
      const [checked] = await ControlState(page);
      const expected = engine.quotation(checked, separator.charCodeAt(0));
      const shown = await ShownResult(page);
      assert.deepEqual(shown.rows, ExpectedShown(expected).rows, locale);
      const total = shown.rows.find((row) => row[2] === 'total')[1];
      assert.match(total, new RegExp(`^¥\\d{1,3}(${separator}\\d{3})+$`), `${locale}: ${total}`);
      assert.deepEqual(problems, [], locale);
    } finally {
      await own.close();
    }
  }
});

// Each moment of a page's life that the loading and failure lines and the
// hint are drawn in (shown, visible, with a height), recorded from before
// any script of the page runs.
function RecordLines() {
  window.IsDrawn = (element) => element.checkVisibility({ visibilityProperty: true, checkVisibilityCSS: true }) &&
    element.getBoundingClientRect().height > 0;
  window.linesSeen = new Set();
  const look = () => {
    for (const id of ['engineLoading', 'engineFailed', 'hint']) {
      const element = document.getElementById(id);
      if (element && window.IsDrawn(element)) window.linesSeen.add(id);
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}
const LinesSeen = (page) => page.evaluate(() => [...window.linesSeen].sort());
const Visible = (page, id) => page.evaluate((name) => window.IsDrawn(document.getElementById(name)), id);

test('an engine that never arrives: still loading, then that it could not load, and no button it cannot press', async () => {
  const page = await browser.context.newPage();
  await page.addInitScript(RecordLines);
  await page.route(Route('engine.wasm'), () => {});
  await page.goto(browser.url);
  const loading = page.locator('#engineLoading');
  await loading.waitFor({ state: 'visible' });
  assert.equal(await loading.textContent(), pageTexts.engineLoading);
  assert.equal(await Visible(page, 'engineFailed'), false);
  const failed = page.locator('#engineFailed');
  await failed.waitFor({ state: 'visible', timeout: 20000 });
  assert.equal(await failed.textContent(), pageTexts.engineFailed);
  assert.equal(await Visible(page, 'engineLoading'), false);
  // The hint names 計算実行, which stays disabled.
  assert.equal(await Visible(page, 'hint'), false);
  assert.ok(await page.locator('#Button1').isDisabled());
  await page.close();
});

test('a late app.js: loading said, no failure, and the page then works', async () => {
  const page = await browser.context.newPage();
  await page.addInitScript(RecordLines);
  // Later than the style sheet's moment for a page whose script has not run.
  await page.route(Route('app.js'), async (route) => {
    await new Promise((resolve) => { setTimeout(resolve, 5000); });
    await route.continue();
  });
  await page.goto(browser.url);
  await page.waitForSelector('html[data-ready]', { timeout: 20000 });
  assert.deepEqual(await LinesSeen(page), ['engineLoading', 'hint']);
  assert.equal(await Visible(page, 'engineLoading'), false);
  await page.locator('#Button1').click();
  assert.notEqual(await page.textContent('#status'), '');
  await page.close();
});

test('a style sheet that does not arrive: no loading or failure line beside a working engine', async () => {
  const page = await browser.context.newPage();
  await page.addInitScript(RecordLines);
  await page.route(Route('style.css'), (route) => route.abort());
  await page.goto(browser.url);
  await page.waitForSelector('html[data-ready]');
  assert.deepEqual(await LinesSeen(page), ['hint']);
  await page.locator('#Button1').click();
  assert.equal(await Visible(page, 'resultBody'), true);
  await page.close();
});
