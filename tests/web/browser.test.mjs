// The web edition in a real browser (Debian's Chromium, headless), served
// under a sub-path with its Content-Security-Policy. The worked quotations
// are written out by hand; every other expectation comes from the same
// WebAssembly engine in Node, which the parity test holds against the native
// one.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  ControlMasks, ExpectedShown, kAxeSource, OpenPage, SeededRandom, ShownNotes, ShownResult, StartBrowser,
} from './browser.mjs';
import { LoadSiteEngine, SiteDir, SiteFileName } from './engine.mjs';
import { kClickedQuotations, ShownRows } from './worked.mjs';

const engine = await LoadSiteEngine(SiteDir());
const texts = engine.texts();
const fields = texts.fields;
const bit = (name) => 2 ** fields.indexOf(name);
// Radio button or check box, as the engine groups the controls.
const isRadio = (name) => texts.groups.find(({ controls }) => controls.includes(name)).radio;
const kEnabledScale = 2 ** fields.length;
const kComma = ','.charCodeAt(0);
let browser;

before(async () => { browser = await StartBrowser(SiteDir(), { locale: 'ja-JP' }); });
after(async () => { await browser?.close(); });

const ControlState = (page) => ControlMasks(page, fields);

async function ExpectResultFor(page, checked, separator = kComma) {
  const expected = engine.quotation(checked, separator);
  assert.deepEqual(await ShownResult(page), ExpectedShown(expected));
  assert.deepEqual(await ShownNotes(page), expected.shownNotes);
  return expected;
}

function Control(page, name) {
  const role = isRadio(name) ? 'radio' : 'checkbox';
  return page.getByRole(role, { name: texts.captions[name], exact: true });
}

async function ClickTypical(page) {
  await Control(page, 'rbKorvane').click();
  await Control(page, 'chbDravonNew').click();
  await page.getByRole('button', { name: '計算実行', exact: true }).click();
}

const kTypical = () => texts.initialChecked - bit('rbVantrel') + bit('rbKorvane') + bit('chbDravonNew');

test('each control and button is named by its caption, each group by its own', async () => {
  const { page, problems } = await OpenPage(browser);
  for (const name of fields) {
    assert.equal(await Control(page, name).getAttribute('id'), name, name);
  }
  for (const { box: group } of texts.groups) {
    assert.equal(await page.getByRole('group', { name: texts.captions[group], exact: true }).getAttribute('id'), group);
  }
  for (const [id, name] of [['Button1', '計算実行'], ['copyButton', '見積をコピー'], ['printButton', '印刷']]) {
    assert.equal(await page.getByRole('button', { name, exact: true }).getAttribute('id'), id);
  }
  assert.equal(await page.title(), texts.windowTitle);
  assert.equal(await page.getAttribute('html', 'lang'), 'ja');
  // Before the first calculation copying, printing and comparing calculate
  // first (tests/web/page.test.mjs, tests/web/comparison.test.mjs).
  for (const name of ['見積をコピー', '印刷', texts.compare]) {
    assert.ok(await page.getByRole('button', { name }).isEnabled(), name);
  }
  assert.deepEqual(problems, []);
});

test('the typical use by mouse shows the items, total, renewal and notes', async () => {
  const { page, problems } = await OpenPage(browser);
  const [checked, enabled] = await ControlState(page);
  assert.equal(checked + enabled * kEnabledScale, engine.rules(texts.initialChecked, texts.initialEnabled, 0, -1));
  await ClickTypical(page);
  const expected = await ExpectResultFor(page, kTypical());
  assert.ok(expected.rows.some(({ kind }) => kind === 'total'));
  assert.ok(expected.rows.some(({ kind }) => kind === 'renewal'));
  // The amounts stand right-aligned in one column, ¥ as U+00A5, and the total
  // row has its rule above.
  const layout = await page.evaluate(() => {
    const cells = [...document.querySelectorAll('#items td.amount')];
    const total = document.querySelector('#items tr.total td');
    return {
      rights: cells.map((cell) => Math.round(cell.getBoundingClientRect().right)),
      align: cells.map((cell) => getComputedStyle(cell).textAlign),
      textRights: cells.map((cell) => {
        const range = document.createRange();
        range.selectNodeContents(cell);
        return Math.round(range.getBoundingClientRect().right);
      }),
      amounts: cells.map((cell) => cell.textContent),
      totalRule: getComputedStyle(total).borderTopStyle,
    };
  });
  assert.equal(new Set(layout.rights).size, 1);
  assert.equal(new Set(layout.textRights).size, 1);
  assert.ok(layout.align.every((a) => a === 'end' || a === 'right'));
  assert.ok(layout.amounts.every((a) => /^\u00A5[0-9,]+$/.test(a)), layout.amounts.join(' '));
  assert.equal(layout.totalRule, 'solid');
  assert.deepEqual(problems, []);
});

// Quotations as a customer checks them against the price list, clicked from
// the start-up state: the rows and notes the page shows, written out by hand
// in tests/worked_quotations.json.
const kWorkedQuotations = kClickedQuotations.map(({ name, clicks, notes, ...quotation }) =>
  [name, clicks, ShownRows(quotation), notes]);

test('worked quotations show as written', async () => {
  const { page, problems } = await OpenPage(browser);
  for (const [name, clicks, rows, notes] of kWorkedQuotations) {
    await page.goto(browser.url);
    await page.waitForSelector('html[data-ready]');
    for (const control of clicks) await Control(page, control).click();
    await page.getByRole('button', { name: '計算実行', exact: true }).click();
    assert.deepEqual(await ShownResult(page), { rows, notes }, name);
  }
  assert.deepEqual(problems, []);
});

test('a whole quotation by keyboard alone', async () => {
  const { page, problems } = await OpenPage(browser);
  const focused = () => page.evaluate(() => document.activeElement.id);
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'rbQV7');  // each radio group is entered at its checked button
  await page.keyboard.press('ArrowDown');  // QV2 以前
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'rbVantrel');
  await page.keyboard.press('ArrowDown');  // Korvane
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'rbCorvalo');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'chbAerolisUpg');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Space');  // Aerolis new
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'rbWithSubScription');
  await page.keyboard.press('ArrowDown');  // without the subscription
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Button1');
  await page.keyboard.press('Enter');
  const checked = bit('rbQV2') + bit('rbKorvane') + bit('rbCorvalo') + bit('chbAerolisNew') + bit('rbWithoutSubScription');
  assert.equal((await ControlState(page))[0], checked);
  await ExpectResultFor(page, checked);
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'copyButton');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'printButton');
  assert.deepEqual(problems, []);
});

test('a walk over the controls: after every click the controls are the engine\'s record', async () => {
  const { page, problems } = await OpenPage(browser);
  const random = SeededRandom(15);
  let [checked, enabled] = await ControlState(page);
  const visited = new Set();
  for (let step = 0; step < 160; ++step) {
    const candidates = fields.filter((name, i) => Math.floor(enabled / 2 ** i) % 2 === 1);
    const name = candidates[Math.floor(random() * candidates.length)];
    const i = fields.indexOf(name);
    const isBox = !isRadio(name);
    const boxChecked = Math.floor(checked / 2 ** i) % 2 === 1;
    const expected = isBox ? engine.rules(boxChecked ? checked - 2 ** i : checked + 2 ** i, enabled, 2, i)
                           : engine.rules(checked, enabled, 1, i);
    await page.locator(`label[for="${name}"]`).click();
    [checked, enabled] = await ControlState(page);
    assert.equal(checked + enabled * kEnabledScale, expected, `step ${step}: click on ${name}`);
    // A disabled choice says why in a visible line of its group, which
    // describes it; an enabled one says nothing.
    const described = await page.evaluate((names) => names.map((n) => {
      const input = document.getElementById(n);
      const reason = document.getElementById(input.getAttribute('aria-describedby') ?? '');
      if (!reason) return '';
      return reason.closest('fieldset') === input.closest('fieldset') && reason.checkVisibility() ? reason.textContent : 'not shown in its group';
    }), fields);
    engine.reasons(checked, enabled).forEach((reason, r) => {
      assert.equal(described[r], reason, `step ${step}: the reason of ${fields[r]}`);
      assert.equal(reason !== '', Math.floor(enabled / 2 ** r) % 2 === 0, `step ${step}: a reason for ${fields[r]}`);
    });
    visited.add(checked);
    if (step % 20 === 19) {
      await page.getByRole('button', { name: '計算実行', exact: true }).click();
      await ExpectResultFor(page, checked);
    }
  }
  assert.ok(visited.size > 40, `only ${visited.size} states visited`);
  assert.deepEqual(problems, []);
});

test('見積をコピー puts the window\'s plain text and HTML on the clipboard', async () => {
  const { page, problems } = await OpenPage(browser);
  await ClickTypical(page);
  await page.getByRole('button', { name: '見積をコピー', exact: true }).click();
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  assert.equal(await page.textContent('#status'), texts.copied);
  const clipboard = await page.evaluate(async () => {
    const [item] = await navigator.clipboard.read({ unsanitized: ['text/html'] });
    return { text: await (await item.getType('text/plain')).text(), html: await (await item.getType('text/html')).text() };
  });
  const expected = engine.quotation(kTypical(), kComma);
  assert.equal(clipboard.text, expected.copyText);
  assert.equal(clipboard.html, expected.copyHtml);
  assert.deepEqual(problems, []);
});

// pdftotext rebuilds blanks from the gaps between glyphs: a run of blanks
// comes out as one, a blank at the start of a line or in the narrow blank
// of the page's Japanese face not at all, and a line the page wraps as two.
// The comparison drops blanks and line breaks alike and needs no other
// folding: Chromium's PDF writer maps every glyph to the character drawn (no
// look-alike code points, checked on this page). The blanks themselves are
// measured on the page below.
const Squash = (text) => text.replace(/[\n \u3000]+/g, '');

// Quelloro's note keeps the two blanks of "Quelloro  版"; both packs as
// upgrades give the longest quotation the controls can reach.
const kPrintCases = [
  ['Quelloro', ['rbKorvane', 'rbQuelloro']],
  ['the longest quotation', ['rbKorvane', 'chbAerolisUpg', 'chbDravonUpg']],
];

for (const [name, clicks] of kPrintCases) test(`印刷 prints one A4 page with the title, time, choices, items, notes and statement: ${name}`, async () => {
  const { page, problems } = await OpenPage(browser);
  for (const control of clicks) await Control(page, control).click();
  await page.getByRole('button', { name: '計算実行', exact: true }).click();
  const checked = (await ControlState(page))[0];
  const expected = engine.quotation(checked, kComma);
  const dir = mkdtempSync(join(tmpdir(), 'buyqv8-pdf-'));
  try {
    const file = join(dir, 'page.pdf');
    writeFileSync(file, await page.pdf({ preferCSSPageSize: true }));
    const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
    assert.match(info, /^Pages: +1$/m);
    assert.match(info, /^Page size: +59[45]\.\d+ x 841\.\d+ pts \(A4\)$/m);
    const text = execFileSync('pdftotext', ['-raw', '-enc', 'UTF-8', file, '-'], { encoding: 'utf8' });
    // In reading order; lines the page wraps are compared without their breaks.
    const calculatedAt = await page.textContent('#calculatedAt');
    const pieces = [
      texts.pageTitle, texts.calculatedAtLabel, calculatedAt, texts.choicesHeading,
      ...expected.choices.flatMap(({ group, checked: chosen }) => [group, ...(chosen.length ? chosen : [texts.noChoice])]),
      texts.itemsHeading, texts.itemColumn, texts.amountColumn,
      ...expected.rows.filter(({ kind }) => kind !== 'blank').flatMap(({ label, amount }) => [label, amount]),
      texts.notesHeading, ...expected.shownNotes.map(({ mark = '', text }) => mark + text), texts.statement, texts.program,
    ];
    const flat = Squash(text);
    let from = 0;
    for (const piece of pieces.map(Squash)) {
      const at = flat.indexOf(piece, from);
      assert.ok(at >= 0, `not found after ${from}: ${JSON.stringify(piece)}\n${text}`);
      from = at + piece.length;
    }
    assert.equal(flat.slice(from).trim(), '', 'nothing after the footer');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  // The blanks the PDF's text cannot show are drawn: two blanks in the note
  // "Quelloro  版" are twice as wide as one.
  const widths = await page.evaluate(() => {
    const note = [...document.querySelectorAll('#notes p')].find((p) => p.textContent.includes('  '));
    if (!note) return null;
    const walker = document.createTreeWalker(note, NodeFilter.SHOW_TEXT);
    let text = walker.nextNode();
    while (!text.data.includes('  ')) text = walker.nextNode();
    const at = text.data.indexOf('  ');
    const width = (from, to) => {
      const range = document.createRange();
      range.setStart(text, from);
      range.setEnd(text, to);
      return range.getBoundingClientRect().width;
    };
    return [width(at, at + 1), width(at, at + 2)];
  });
  if (name === 'Quelloro') assert.ok(widths[0] > 0 && Math.abs(widths[1] - 2 * widths[0]) < 0.5, String(widths));
  assert.deepEqual(problems, []);
});

test('axe finds no violation, light and dark, before and after a calculation and with the result out of date', async () => {
  const { page, problems } = await OpenPage(browser);
  await page.evaluate(kAxeSource);
  for (const colorScheme of ['light', 'dark']) {
    await page.emulateMedia({ colorScheme });
    for (const stage of ['before', 'after', 'out of date']) {
      if (stage === 'after') await ClickTypical(page);
      if (stage === 'out of date') await Control(page, 'rbLumetra').click();
      const { violations } = await page.evaluate(() => window.axe.run());
      assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [],
                       `${colorScheme}, ${stage}`);
    }
  }
  assert.deepEqual(problems, []);
});

// Anything wider than its box or the page.
const kOverflow = () => [...document.querySelectorAll('body *')]
  .filter((el) => el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflowX !== 'visible')
  .concat([...document.querySelectorAll('label, td, th, legend, p, button, h1, h2')]
    .filter((el) => el.getBoundingClientRect().right > document.documentElement.clientWidth + 0.5))
  .map((el) => el.id || el.tagName)
  .concat(document.documentElement.scrollWidth > document.documentElement.clientWidth ? ['page scrolls sideways'] : []);

test('a phone 360 px wide: one column, no sideways scrolling, the result brought into view', async () => {
  const { page, problems } = await OpenPage(browser, { width: 360, height: 740 });
  await ClickTypical(page);
  await ExpectResultFor(page, kTypical());
  const view = await page.evaluate(() => {
    const choices = document.getElementById('choices').getBoundingClientRect();
    const result = document.getElementById('result').getBoundingClientRect();
    return { oneColumn: result.top >= choices.bottom, resultTop: result.top, height: window.innerHeight };
  });
  assert.ok(view.oneColumn);
  assert.ok(view.resultTop >= 0 && view.resultTop < view.height / 2, JSON.stringify(view));
  assert.deepEqual(await page.evaluate(kOverflow), []);
  assert.deepEqual(problems, []);
});

test('text at 200 % loses nothing, on a wide and a narrow window', async () => {
  for (const width of [1280, 360]) {
    const { page, problems } = await OpenPage(browser, { width, height: 800 });
    await page.evaluate(() => { document.documentElement.style.fontSize = '200%'; });
    await ClickTypical(page);
    await ExpectResultFor(page, kTypical());
    assert.deepEqual(await page.evaluate(kOverflow), [], `${width} px`);
    assert.deepEqual(problems, []);
  }
});

test('amounts group with the separator of the browser\'s locale', async () => {
  const german = await StartBrowser(SiteDir(), { locale: 'de-DE' });
  try {
    const { page, problems } = await OpenPage(german);
    await ClickTypical(page);
    await ExpectResultFor(page, kTypical(), '.'.charCodeAt(0));
    assert.deepEqual(problems, []);
  } finally {
    await german.close();
  }
});

test('the server sends the CSP, the .wasm as application/wasm, and nothing outside the site', async () => {
  const csp = (await fetch(browser.url)).headers.get('content-security-policy');
  assert.match(csp, /(^|; )script-src 'self' 'wasm-unsafe-eval'(;|$)/);
  assert.match(csp, /(^|; )default-src 'none'(;|$)/);
  const wasm = SiteFileName(SiteDir(), 'engine.wasm');
  assert.equal((await fetch(new URL(wasm, browser.url))).headers.get('content-type'), 'application/wasm');
  const base = new URL(browser.url);
  for (const query of ['', '?user=new&product=%6Borvane']) {
    const moved = await fetch(base.href.slice(0, -1) + query, { redirect: 'manual' });
    assert.equal(moved.status, 301, query);
    assert.equal(moved.headers.get('location'), base.pathname + query, query);
  }
  for (const path of ['../package.json', '%2e%2e/package.json', 'missing.js', '%E0%A4%A']) {
    assert.equal((await fetch(`${base.origin}${base.pathname}${path}`)).status === 200, false, path);
  }
});
