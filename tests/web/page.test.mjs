// The web page as a finished product, in Debian's Chromium: whole before its
// engine arrives and readable without it, its choices kept in its address,
// a result that never disagrees with the choices, what a screen reader hears,
// and Japanese text at large sizes on a phone. Every expectation comes from
// the WebAssembly engine in Node.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import { ControlMasks, ExpectedShown, OpenPage, SeededRandom, ShownResult, StartBrowser } from './browser.mjs';
import { LoadSiteEngine, SiteDir, SiteFileName } from './engine.mjs';

const engine = await LoadSiteEngine(SiteDir());
const texts = engine.texts();
const pageTexts = engine.pageTexts();
const fields = texts.fields;
const kEnabledScale = 2 ** fields.length;
const kComma = ','.charCodeAt(0);
const bit = (name) => 2 ** fields.indexOf(name);
const Masks = (state) => [state % kEnabledScale, Math.floor(state / kEnabledScale)];
// The controls as the page first shows them: the window's, settled.
const kFirstState = Masks(engine.rules(texts.initialChecked, texts.initialEnabled, 0, -1));
// The browser of most tests lets the page's service worker take it over, as
// a visitor's does. A test that holds or blocks a request needs it to reach
// the network, where a route sees it, rather than the worker's cache: those
// run in a browser that refuses service workers.
let browser;
let networkBrowser;
// A route's pattern for a file of the site by its plain name.
const Route = (plainName) => `**/${SiteFileName(SiteDir(), plainName)}`;

before(async () => {
  browser = await StartBrowser(SiteDir(), { locale: 'ja-JP' });
  networkBrowser = await StartBrowser(SiteDir(), { locale: 'ja-JP', serviceWorkers: 'block' });
});
after(async () => {
  await browser?.close();
  await networkBrowser?.close();
});

const ControlState = (page) => ControlMasks(page, fields);

async function ClickControl(page, name) {
  await page.locator(`label[for="${name}"]`).click();
}

async function Calculate(page) {
  await page.getByRole('button', { name: texts.captions.Button1, exact: true }).click();
}

async function ExpectResultFor(page, checked) {
  const expected = engine.quotation(checked, kComma);
  assert.deepEqual(await ShownResult(page), ExpectedShown(expected));
  return expected;
}

// What the page shows of its form: titles, captions, each control's state
// and the reason that describes it, the buttons' texts, the empty result.
// Captions count only where they are drawn.
function ReadForm() {
  const shown = (element) => element.checkVisibility({ visibilityProperty: true }) && element.getBoundingClientRect().width > 0;
  const text = (element) => (shown(element) ? element.textContent : `hidden: ${element.textContent}`);
  return {
    title: document.title,
    heading: text(document.getElementById('windowTitle')),
    description: document.querySelector('meta[name="description"]').content,
    legends: [...document.querySelectorAll('fieldset')].map((set) => [set.id, text(set.querySelector('legend'))]),
    controls: [...document.querySelectorAll('#choices input')].map((input) => {
      const reason = document.getElementById(input.getAttribute('aria-describedby') ?? '');
      return [input.id, text(input.labels[0]), input.checked, input.disabled, reason ? text(reason) : ''];
    }),
    buttons: [...document.querySelectorAll('.actions button')].map((button) => [button.id, text(button)]),
    itemsHeading: text(document.getElementById('Label1')),
    hint: [...document.querySelectorAll('#hint p')].map(text).join('\n\n'),
  };
}

// The form as the engine has it for the page's first state; without the
// engine the hint, which names 計算実行, is not drawn.
function ExpectedForm({ engine: withEngine = true } = {}) {
  const [checked, enabled] = kFirstState;
  const reasons = engine.reasons(checked, enabled);
  return {
    title: texts.windowTitle,
    heading: texts.windowTitle,
    description: pageTexts.description,
    legends: ['GroupBox3', 'GroupBox5', 'GroupBox1', 'gbAddon', 'GroupBox4'].map((id) => [id, texts.captions[id]]),
    controls: ['rbFlorenta', 'rbQV7', 'rbQV2', 'rbNewUser', 'rbVantrel', 'rbKorvane', 'rbLumetra', 'rbFennix',
               'rbCorvalo', 'rbMaristan', 'rbQuelloro', 'rbZentavo', 'chbAerolisUpg', 'chbAerolisNew', 'chbDravonUpg',
               'chbDravonNew', 'rbWithSubScription', 'rbWithoutSubScription'].map((id) => {
      const i = fields.indexOf(id);
      return [id, texts.captions[id], (checked & bit(id)) !== 0, (enabled & bit(id)) === 0, reasons[i]];
    }),
    buttons: [['Button1', texts.captions.Button1], ['copyButton', texts.copy], ['printButton', texts.print],
              ['compareButton', texts.compare], ['linkButton', pageTexts.copyLink]],
    itemsHeading: texts.itemsHeading,
    hint: withEngine ? pageTexts.hint : pageTexts.hint.split('\n\n').map((p) => `hidden: ${p}`).join('\n\n'),
  };
}

test('the first paint, before the engine arrives, is the whole form with every text and state', async () => {
  const page = await networkBrowser.context.newPage();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route(Route('engine.wasm'), async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(networkBrowser.url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.engine), 'loading');
  const first = await page.evaluate(ReadForm);
  assert.deepEqual(first, ExpectedForm());
  assert.ok(await page.locator('#Button1').isDisabled(), 'nothing to calculate with yet');
  assert.equal(await page.locator('.engine-failed').filter({ visible: true }).count(), 0);
  const firstPixels = await page.locator('#choices').screenshot();

  // Once the engine is there the form is the same, to the pixel.
  release();
  await page.waitForSelector('html[data-ready]');
  assert.deepEqual(await page.evaluate(ReadForm), first);
  assert.ok((await page.locator('#choices').screenshot()).equals(firstPixels));
  assert.ok(await page.locator('#Button1').isEnabled());
  await page.close();
});

// How the engine is kept away from the page: a request blocked, a global
// taken away before any script runs, JavaScript off, or opened from a file.
const kWithoutEngine = [
  ['engine.wasm blocked', { block: 'engine.wasm' }],
  ['no WebAssembly', { init: () => { delete globalThis.WebAssembly; } }],
  ['app.js blocked', { block: 'app.js' }],
  ['opened from a file', { file: true }],
  ['JavaScript off', { context: { javaScriptEnabled: false } }],
];

for (const [name, how] of kWithoutEngine) test(`without the engine the form stays readable and one line says what to do: ${name}`, async () => {
  const own = how.context ? await StartBrowser(SiteDir(), { locale: 'ja-JP', ...how.context }) : null;
  const used = own ?? (how.block ? networkBrowser : browser);
  const page = await used.context.newPage();
  try {
    if (how.block) await page.route(Route(how.block), (route) => route.abort());
    if (how.init) await page.addInitScript(how.init);
    await page.goto(how.file ? pathToFileURL(join(SiteDir(), 'index.html')).href : used.url);
    const line = page.locator('.engine-failed').filter({ visible: true });
    await line.waitFor({ timeout: 15000 });
    assert.equal(await line.count(), 1);
    assert.equal(await line.textContent(), pageTexts.engineFailed);
    // The form as it would be with the engine, only nothing calculates.
    const form = await page.evaluate(ReadForm);
    assert.deepEqual(form, ExpectedForm({ engine: false }));
    assert.ok(await page.locator('#Button1').isDisabled());
    assert.equal(await page.locator('html[data-ready]').count(), 0);
  } finally {
    await page.close();
    await own?.close();
  }
});

test('with the engine, the line that says it is missing never shows', async () => {
  const { page, problems } = await OpenPage(browser);
  // Longer than the style sheet waits for a script that never runs.
  await page.waitForTimeout(4500);
  assert.equal(await page.locator('.engine-failed').filter({ visible: true }).count(), 0);
  assert.deepEqual(problems, []);
});

test('the address holds the choices: a walk, reload, back and the link', async () => {
  const { page, problems } = await OpenPage(browser);
  assert.equal(new URL(page.url()).search, '', 'the address is left alone until a choice changes');
  const random = SeededRandom(22);
  let [checked, enabled] = await ControlState(page);
  const opened = new Set();
  for (let step = 0; step < 36; ++step) {
    const candidates = fields.filter((name, i) => Math.floor(enabled / 2 ** i) % 2 === 1);
    await ClickControl(page, candidates[Math.floor(random() * candidates.length)]);
    [checked, enabled] = await ControlState(page);
    assert.equal(new URL(page.url()).search, `?${engine.writeQuery(checked)}`, `step ${step}`);
    if (step % 6 !== 5) continue;
    // The address opened afresh brings back exactly these controls.
    const other = await browser.context.newPage();
    await other.goto(page.url());
    await other.waitForSelector('html[data-ready]');
    assert.deepEqual(await ControlState(other), [checked, enabled], `step ${step}: ${page.url()}`);
    assert.equal(await other.textContent('#status'), '', 'nothing dropped');
    await other.close();
    opened.add(checked);
  }
  assert.ok(opened.size >= 4, `${opened.size} states opened`);

  await page.reload();
  await page.waitForSelector('html[data-ready]');
  assert.deepEqual(await ControlState(page), [checked, enabled], 'after a reload');
  const address = page.url();
  await page.goto('about:blank');
  await page.goBack();
  await page.waitForSelector('html[data-ready]');
  assert.equal(page.url(), address);
  assert.deepEqual(await ControlState(page), [checked, enabled], 'after going back');

  await page.getByRole('button', { name: pageTexts.copyLink, exact: true }).click();
  assert.equal(await page.textContent('#status'), pageTexts.linkCopied);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), address);
  assert.deepEqual(problems, []);
});

// Queries no page wrote: what the engine drops is dropped and said, and the
// address is written again as the engine reads it.
const kHostileQueries = [
  '?foo=bar&product=korvane',
  '?product=korvane&product=lumetra',
  '?product=vantrel&edition=fennix',
  '?edition=fennix&sub=1&product=korvane',
  '?aerolis=upg&user=new&product=korvane',
  '?user=new&user=new&dravon=new',
  '?%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E=1',
  `?product=${'x'.repeat(4000)}`,
  '?a&b&c&d&e&f&g',
  '?sub=maybe&aerolis=both',
];

test('a query no page wrote: what cannot be taken is dropped and said', async () => {
  const page = await browser.context.newPage();
  for (const query of kHostileQueries) {
    await page.goto(`${browser.url}${query}`);
    await page.waitForSelector('html[data-ready]');
    const expected = engine.readQuery(query);
    assert.notEqual(expected.dropped, '', query);
    assert.deepEqual(await ControlState(page), [expected.checked, expected.enabled], query);
    assert.equal(await page.textContent('#status'), expected.dropped, query);
    assert.equal(await page.locator('#status *').count(), 1, 'one line of text, no markup');
    assert.equal(new URL(page.url()).search, `?${engine.writeQuery(expected.checked)}`, query);
  }
  // A query the page wrote is taken whole and silently.
  const typical = '?user=qv7&product=korvane&edition=corvalo&sub=1&dravon=new';
  await page.goto(`${browser.url}${typical}`);
  await page.waitForSelector('html[data-ready]');
  assert.equal(await page.textContent('#status'), '');
  assert.equal((await ControlState(page))[0], engine.readQuery(typical).checked);
  await page.close();
});

// Sets window.print to record what it would print.
async function StubPrint(page) {
  await page.evaluate(() => {
    window.print = () => {
      window.printed = {
        items: [...document.querySelectorAll('#items tbody tr')].map((row) => row.textContent),
        stale: document.getElementById('result').classList.contains('stale'),
      };
    };
  });
}

async function IsMarkedStale(page) {
  return page.evaluate(() => [document.getElementById('result').classList.contains('stale'),
                              document.getElementById('staleNote').checkVisibility()]);
}

const kTakeAways = [
  ['見積をコピー', 'copy', (page) => page.getByRole('button', { name: texts.copy, exact: true }).click()],
  ['Ctrl+Shift+C', 'copy', (page) => page.keyboard.press('Control+Shift+C')],
  ['印刷', 'print', (page) => page.getByRole('button', { name: texts.print, exact: true }).click()],
  ['Ctrl+P', 'print', (page) => page.keyboard.press('Control+P')],
];

test('a result whose choices changed is marked out of date; copying and printing calculate first', async () => {
  const { page, problems } = await OpenPage(browser);
  await StubPrint(page);

  await ClickControl(page, 'rbKorvane');
  await ClickControl(page, 'chbDravonNew');
  await Calculate(page);
  const calculated = (await ControlState(page))[0];
  assert.deepEqual(await IsMarkedStale(page), [false, false]);
  const freshColour = await page.evaluate(() => getComputedStyle(document.querySelector('#items td')).color);

  await ClickControl(page, 'rbLumetra');
  assert.deepEqual(await IsMarkedStale(page), [true, true]);
  assert.equal(await page.textContent('#staleNote'), pageTexts.stale);
  // Said as it appears: a polite live region of its own.
  assert.equal(await page.getByRole('status').filter({ hasText: pageTexts.stale }).count(), 1);
  await ExpectResultFor(page, calculated);  // still the old one, dimmed
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.querySelector('#items td')).color), freshColour);
  // Back to the calculated choices: the result matches them again.
  await ClickControl(page, 'rbKorvane');
  assert.deepEqual(await IsMarkedStale(page), [false, false]);

  const users = ['rbQV2', 'rbFlorenta', 'rbNewUser', 'rbQV7'];
  for (const [name, kind, act] of kTakeAways) {
    await ClickControl(page, users.shift());
    assert.deepEqual(await IsMarkedStale(page), [true, true], name);
    await page.evaluate(() => { window.printed = null; });
    await act(page);
    const [checked] = await ControlState(page);
    const expected = await ExpectResultFor(page, checked);
    assert.deepEqual(await IsMarkedStale(page), [false, false], name);
    const said = engine.calculatedSaid(checked, kComma);
    if (kind === 'copy') {
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected.copyText, name);
      assert.equal(await page.textContent('#status'), said + texts.copied, name);
    } else {
      const printed = await page.evaluate(() => window.printed);
      assert.deepEqual(printed, { items: (await ShownResult(page)).rows.map((row) => row[0] + row[1]), stale: false }, name);
    }
  }
  assert.deepEqual(problems, []);
});

test('copying and printing before the first calculation calculate first', async () => {
  for (const [name, kind, act] of kTakeAways) {
    const { page, problems } = await OpenPage(browser);
    await StubPrint(page);
    await ClickControl(page, 'rbKorvane');
    await page.evaluate(() => navigator.clipboard.writeText('before'));
    if (name.startsWith('Ctrl')) await page.locator('#rbKorvane').focus();
    await act(page);
    const [checked] = await ControlState(page);
    const expected = await ExpectResultFor(page, checked);
    if (kind === 'copy') {
      await page.waitForFunction((before) => document.getElementById('status').textContent !== before, '');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected.copyText, name);
      assert.equal(await page.textContent('#status'), engine.calculatedSaid(checked, kComma) + texts.copied, name);
    } else {
      assert.deepEqual(await page.evaluate(() => window.printed),
                       { items: (await ShownResult(page)).rows.map((row) => row[0] + row[1]), stale: false }, name);
    }
    assert.deepEqual(problems, [], name);
    await page.close();
  }
});

// As 印刷 and Ctrl+P do, the browser's own printing calculates first.
test('printing before the first calculation prints the current choices\' result on one page', async () => {
  const { page, problems } = await OpenPage(browser);
  const dir = mkdtempSync(join(tmpdir(), 'buyqv8-pdf-'));
  try {
    const file = join(dir, 'page.pdf');
    writeFileSync(file, await page.pdf({ preferCSSPageSize: true }));
    assert.match(execFileSync('pdfinfo', [file], { encoding: 'utf8' }), /^Pages: +1$/m);
    const squash = (text) => text.replace(/[\s\u3000]+/g, '');
    const text = squash(execFileSync('pdftotext', ['-raw', '-enc', 'UTF-8', file, '-'], { encoding: 'utf8' }));
    const total = engine.quotation(kFirstState[0], kComma).rows.find(({ kind }) => kind === 'total');
    for (const piece of [texts.pageTitle, texts.calculatedAtLabel, total.label, total.amount, texts.program]) {
      assert.ok(text.includes(squash(piece)), piece);
    }
    assert.ok(!text.includes(squash(pageTexts.hint)), 'no hint beside a result');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(problems, []);
});

test('the status line is a polite live region that says the total and what the rules changed, and why', async () => {
  const { page, problems } = await OpenPage(browser);
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const region = nodes.find((node) => node.role?.value === 'status');
  assert.equal(region?.properties.find((p) => p.name === 'live')?.value.value, 'polite');

  const groups = await page.evaluate((names) => names.map((n) => document.getElementById(n).name), fields);
  // The controls right after a click, before any rule: a radio button
  // clears its group, a box toggles.
  const Touched = ([checked, enabled], name) => {
    const i = fields.indexOf(name);
    if (!groups[i]) return [checked ^ bit(name), enabled];
    const group = fields.filter((n, k) => groups[k] === groups[i]).reduce((sum, n) => sum + bit(n), 0);
    return [(checked & ~group) + bit(name), enabled];
  };
  const cases = [
    ['rbKorvane', '選べるようになりました'],
    ['chbAerolisUpg', ''],
    ['rbNewUser', '新規ユーザはアドオンパックを新規で購入します'],
    ['rbFennix', 'Fennix はアップデートサブスクリプションに加入できません'],
  ];
  for (const [name, reason] of cases) {
    const touched = Touched(await ControlState(page), name);
    await ClickControl(page, name);
    const { said, settled } = engine.rulesAfterClick(touched, name);
    assert.deepEqual(await ControlState(page), settled, name);
    assert.equal(await page.textContent('#status'), said, name);
    assert.ok(said.includes(reason), `${name}: ${said}`);
  }

  // 計算実行: the total is said, the focus stays on the button, and a second
  // press is said again: its line is a new node.
  for (let press = 0; press < 3; ++press) {
    await page.evaluate(() => { window.lastLine = document.querySelector('#status > *'); });
    await Calculate(page);
    const said = engine.calculatedSaid((await ControlState(page))[0], kComma);
    assert.match(said, /^合計金額 ¥[0-9,]+（税抜）を計算しました。$/);
    assert.equal(await page.textContent('#status'), said);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Button1');
    assert.ok(await page.evaluate(() => document.querySelector('#status > *') !== window.lastLine), `press ${press} is said`);
  }
  // The benchmark's measure does not pile up one per press.
  assert.ok(await page.evaluate(() => performance.getEntriesByType('measure').length) <= 1);
  assert.deepEqual(problems, []);
});

// Each line break of the page's visible text, measured on the characters'
// boxes: a line that starts with a small kana, a long vowel mark or closing
// punctuation, and a Latin word broken inside.
function BadLineBreaks() {
  const kNoLineStart = /[ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶーゝゞヽヾ々・、。，．：；！？）」』】〕〉》]/u;
  const kWordPart = /[A-Za-z0-9]/;
  const faults = [];
  const range = document.createRange();
  const selector = 'h1, h2, legend, label, button, #status, .reasons p, .hint p, .stale-note, dt, dd, th, td, .notes p, .statement';
  for (const element of document.querySelectorAll(selector)) {
    if (!element.checkVisibility()) continue;
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    let previous = null;  // the last character drawn: its box and whether a blank followed it
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (let i = 0; i < node.data.length; ++i) {
        const c = node.data[i];
        if (/\s/u.test(c)) {
          if (previous) previous.blank = true;
          continue;
        }
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        const box = range.getClientRects()[0];
        if (!box) continue;
        if (previous && box.top >= previous.bottom - 1) {
          const where = `${element.id || element.tagName}: …${previous.c}|${node.data.slice(i, i + 8)}`;
          if (kNoLineStart.test(c)) faults.push(`line starts with ${c}: ${where}`);
          if (!previous.blank && kWordPart.test(c) && kWordPart.test(previous.c)) faults.push(`word broken: ${where}`);
        }
        previous = { c, bottom: box.bottom, blank: false };
      }
    }
  }
  return faults;
}

// Every wrapped item and note: its later lines start where its text starts
// after the mark. Answers the faults and how many wrapped.
function HangingFaults() {
  const faults = [];
  let wrapped = 0;
  const range = document.createRange();
  const box = (node, i) => {
    range.setStart(node, i);
    range.setEnd(node, i + 1);
    return range.getClientRects()[0];
  };
  const check = (node, from, where) => {
    const textStart = box(node, from).left;
    let lineBottom = box(node, from).bottom;
    let lines = 1;
    for (let i = from + 1; i < node.data.length; ++i) {
      const b = box(node, i);
      if (!b || /\s/u.test(node.data[i]) || b.top < lineBottom - 1) continue;
      ++lines;
      lineBottom = b.bottom;
      if (Math.abs(b.left - textStart) > 0.5) faults.push(`${where}: line ${lines} at ${b.left}, the text at ${textStart}`);
    }
    if (lines > 1) ++wrapped;
  };
  for (const cell of document.querySelectorAll('#items td.label')) check(cell.firstChild, 1, cell.textContent);
  for (const note of document.querySelectorAll('.notes p.hanging')) check(note.lastChild.firstChild, 0, note.textContent);
  return { faults, wrapped };
}

for (const width of [360, 390]) test(`Japanese text at 200 % on a ${width} px phone: no broken word, no small kana first, hanging items, one face`, async () => {
  const { page, problems } = await OpenPage(browser, { width, height: 800 });
  const radio = () => page.evaluate(() => document.getElementById('rbQV7').getBoundingClientRect().height);
  const radioAt100 = await radio();
  await page.evaluate(() => { document.documentElement.style.fontSize = '200%'; });
  assert.ok(await radio() >= 1.8 * radioAt100, 'the radio buttons grow with the text');
  // The longest quotation the controls reach, and its edition comparison.
  for (const name of ['rbKorvane', 'chbAerolisUpg', 'chbDravonUpg']) await ClickControl(page, name);
  await Calculate(page);
  await ExpectResultFor(page, (await ControlState(page))[0]);
  await page.getByRole('button', { name: texts.compare, exact: true }).click();
  await ClickControl(page, 'rbNewUser');  // a reason and a sentence of the rules on the page too
  assert.deepEqual(await page.evaluate(BadLineBreaks), []);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth),
            'the page does not scroll sideways');
  const hanging = await page.evaluate(HangingFaults);
  assert.deepEqual(hanging.faults, []);
  assert.ok(hanging.wrapped >= 6, `${hanging.wrapped} wrapped`);

  // Each text drawn in one face, and the same face everywhere.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  const { root } = await cdp.send('DOM.getDocument', { depth: -1 });
  const { nodeIds } = await cdp.send('DOM.querySelectorAll', {
    nodeId: root.nodeId,
    selector: '#windowTitle, h2, legend, label, button, #status span, .reasons p, .stale-note, dt, dd, th, td span, .notes span, .statement',
  });
  const faces = new Set();
  for (const nodeId of nodeIds) {
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    if (fonts.length === 0) continue;
    const { outerHTML } = await cdp.send('DOM.getOuterHTML', { nodeId });
    assert.equal(fonts.length, 1, `${outerHTML.slice(0, 80)}: ${fonts.map((f) => f.familyName).join(', ')}`);
    faces.add(fonts[0].familyName);
  }
  assert.equal(faces.size, 1, [...faces].join(', '));
  assert.deepEqual(problems, []);
});
