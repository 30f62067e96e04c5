// エディション比較 on the page, in Debian's Chromium: the table for the typical
// choice read back as a user reads it, on the screen and through the
// accessibility tree, against text written out by hand; kept in step with
// the choices like the result; copied and printed with the quotation while
// shown; by keyboard; on a phone at 200 % text; and axe. Expectations for
// other choices come from the WebAssembly engine in Node, which the parity
// test holds against the native one. A cell chosen from the table is held
// against the same choice clicked on the controls.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { ControlMasks, kAxeSource, OpenPage, StartBrowser } from './browser.mjs';
import { LoadSiteEngine, SiteDir } from './engine.mjs';
import { Basis, CopiedLines, TableLines, WorkedComparison } from './worked.mjs';

const engine = await LoadSiteEngine(SiteDir());
const texts = engine.texts();
const pageTexts = engine.pageTexts();
const kComma = ','.charCodeAt(0);
let browser;

before(async () => { browser = await StartBrowser(SiteDir(), { locale: 'ja-JP' }); });
after(async () => { await browser?.close(); });

// Korvane, QV7～QV3 ユーザ (the start-up choice), both packs as upgrades,
// Corvalo, joined, written out by hand in tests/worked_quotations.json: the
// table as the user reads it, a heading's two lines parted by a blank, each
// amount with its difference from the current quotation under it and a
// total's button (選ぶ) under that; as a screen reader hears it, where each
// button says what it chooses; and as copied.
const kTypical = WorkedComparison('typical');
const kTypicalTable = TableLines(kTypical, () => '選ぶ');
const kTypicalHeard = TableLines(kTypical, (edition, choice) => `${edition}・${choice} を選ぶ`);
const kTypicalCopied = CopiedLines(kTypical);
const kTypicalBasis = Basis(kTypical);
const kTypicalNotes = kTypical.notes;

const ControlState = (page) => ControlMasks(page, texts.fields);
const Click = (page, name) => page.locator(`label[for="${name}"]`).click();
const Calculate = (page) => page.getByRole('button', { name: texts.captions.Button1, exact: true }).click();
const CompareButton = (page) => page.getByRole('button', { name: texts.compare, exact: true });
const Region = (page) => page.getByRole('region', { name: texts.compare, exact: true });

async function ShowTypical(page) {
  for (const name of kTypical.clicks) await Click(page, name);
  await Calculate(page);
  await CompareButton(page).click();
}

// The table as drawn, row by row, cells parted by tabs; a cell's lines by a
// blank. What it is for, and the notes.
async function ShownComparison(page) {
  return page.evaluate(() => {
    const text = (cell) => cell.innerText.trim().replace(/\n/g, ' ');
    return {
      table: [...document.getElementById('comparisonTable').rows].map((row) => [...row.cells].map(text).join('\t')),
      basis: [...document.querySelectorAll('#comparisonBasis div')].map((line) =>
        [line.querySelector('dt').innerText, line.querySelector('dd').innerText]),
      notes: [...document.querySelectorAll('#comparisonNotes p')].map((p) => p.textContent),
    };
  });
}

// The table as a screen reader gets it: each row's headers and cells by
// their accessible names.
async function HeardTable(page) {
  const snapshot = await Region(page).getByRole('table').ariaSnapshot();
  const rows = [];
  for (const line of snapshot.split('\n')) {
    if (/^\s*- row\b/.test(line)) rows.push([]);
    // A cell that holds a button lists it under its own name.
    const cell = /^\s*- (?:columnheader|rowheader|cell) "(.*)":?$/.exec(line);
    if (cell) rows.at(-1).push(cell[1]);
  }
  return rows.map((cells) => cells.join('\t'));
}

// The engine's table for the checked controls, as ShownComparison reads it.
function ExpectedTable(checked) {
  const { editionHeading, columns, rows, chooseCaption } = engine.comparison(checked, kComma);
  const shown = ({ text, difference, choose }, c) =>
    [text, difference, choose && !columns[c].renewal ? chooseCaption : ''].filter(Boolean).join(' ');
  return [[editionHeading, ...columns.map(({ subscription, heading }) => `${subscription} ${heading}`)].join('\t'),
          ...rows.map(({ edition, cells }) => [edition, ...cells.map(shown)].join('\t'))];
}

async function IsMarkedStale(page) {
  return page.evaluate(() => [document.getElementById('comparison').classList.contains('stale'),
                              document.getElementById('comparisonStale').checkVisibility()]);
}

test('the typical choice: the table as a user reads and hears it, the current row and columns marked, amounts right-aligned', async () => {
  const { page, problems } = await OpenPage(browser);
  assert.equal(await Region(page).count(), 0, 'no region while hidden');
  // Before the first calculation, as after a change, it calculates first.
  for (const name of kTypical.clicks) await Click(page, name);
  await CompareButton(page).click();
  assert.deepEqual(await IsMarkedStale(page), [false, false]);
  assert.equal(await page.locator('#hint').isVisible(), false);
  assert.equal(await CompareButton(page).getAttribute('aria-expanded'), 'true');
  assert.ok(await Region(page).isVisible());
  assert.deepEqual(await ShownComparison(page), { table: kTypicalTable, basis: kTypicalBasis, notes: kTypicalNotes });
  assert.deepEqual(await HeardTable(page), kTypicalHeard);

  const marks = await page.evaluate(() => {
    const table = document.getElementById('comparisonTable');
    const style = (cell) => getComputedStyle(cell);
    return {
      rows: [...table.tBodies[0].rows].filter((row) => row.getAttribute('aria-current') === 'true').map((row) => row.cells[0].textContent),
      columns: [...table.tHead.rows[0].cells].map((cell) => cell.getAttribute('aria-current')),
      // The current row bold on a tint; the others plain.
      weights: [...table.tBodies[0].rows].map((row) => Number(style(row.cells[3]).fontWeight)),
      rowTint: style(table.tBodies[0].rows[1].cells[3]).backgroundColor !== style(table.tBodies[0].rows[2].cells[3]).backgroundColor,
      columnTint: style(table.tBodies[0].rows[2].cells[1]).backgroundColor !== style(table.tBodies[0].rows[2].cells[3]).backgroundColor,
      headingWeights: [...table.tHead.rows[0].cells].map((cell) => Number(style(cell).fontWeight)),
    };
  });
  assert.deepEqual(marks.rows, ['Corvalo（選択中）']);
  assert.deepEqual(marks.columns, [null, 'true', 'true', null]);
  assert.deepEqual(marks.weights.map((w) => w >= 700), [false, true, false, false, false]);
  assert.ok(marks.rowTint && marks.columnTint);
  assert.deepEqual(marks.headingWeights.map((w) => w >= 700), [false, true, true, false]);

  // Each amount column: every text ends at one right edge.
  const rights = await page.evaluate(() => {
    const table = document.getElementById('comparisonTable');
    const range = document.createRange();
    return [1, 2, 3].map((c) => [...table.tBodies[0].rows].map((row) => {
      range.selectNodeContents(row.cells[c].querySelector('.value'));
      return Math.round(range.getBoundingClientRect().right);
    }));
  });
  for (const column of rights) assert.equal(new Set(column).size, 1, String(column));
  assert.ok(rights[0][0] < rights[1][0] && rights[1][0] < rights[2][0]);
  assert.deepEqual(problems, []);
});

test('kept in step: marked when the choices change, calculated again by 計算実行 and when shown out of date', async () => {
  const { page, problems } = await OpenPage(browser);
  await ShowTypical(page);
  const freshColour = await page.evaluate(() => getComputedStyle(document.querySelector('#comparisonTable td')).color);
  assert.deepEqual(await IsMarkedStale(page), [false, false]);

  await Click(page, 'rbLumetra');
  assert.deepEqual(await IsMarkedStale(page), [true, true]);
  assert.equal(await page.textContent('#comparisonStale'), pageTexts.stale);
  assert.deepEqual((await ShownComparison(page)).table, kTypicalTable, 'still the old one, dimmed');
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.querySelector('#comparisonTable td')).color), freshColour);
  // Back to the calculated choices: it matches them again.
  await Click(page, 'rbKorvane');
  assert.deepEqual(await IsMarkedStale(page), [false, false]);

  await Click(page, 'rbLumetra');
  await Calculate(page);
  assert.deepEqual(await IsMarkedStale(page), [false, false]);
  let [checked] = await ControlState(page);
  assert.deepEqual((await ShownComparison(page)).table, ExpectedTable(checked));
  assert.ok((await ShownComparison(page)).table[2].startsWith('Corvalo（選択中）\t'));

  // Hidden, the choices changed, shown again: calculated first, and said.
  await CompareButton(page).click();
  assert.equal(await CompareButton(page).getAttribute('aria-expanded'), 'false');
  assert.equal(await Region(page).count(), 0);
  await Click(page, 'rbNewUser');
  await Click(page, 'rbMaristan');
  await CompareButton(page).click();
  [checked] = await ControlState(page);
  assert.deepEqual(await IsMarkedStale(page), [false, false]);
  assert.equal(await page.evaluate(() => document.getElementById('result').classList.contains('stale')), false);
  assert.deepEqual((await ShownComparison(page)).table, ExpectedTable(checked));
  assert.ok((await ShownComparison(page)).table.some((row) => row.startsWith('Maristan（選択中）\t')));
  assert.equal(await page.textContent('#status'), engine.calculatedSaid(checked, kComma));
  assert.deepEqual(problems, []);
});

const kCopies = [
  ['見積をコピー', (page) => page.getByRole('button', { name: texts.copy, exact: true }).click()],
  ['Ctrl+Shift+C', (page) => page.keyboard.press('Control+Shift+C')],
];

for (const [name, copy] of kCopies) test(`${name} copies the quotation followed by the comparison while it is shown`, async () => {
  const { page, problems } = await OpenPage(browser);
  await ShowTypical(page);
  const Clipboard = () => page.evaluate(async () => {
    const [item] = await navigator.clipboard.read({ unsanitized: ['text/html'] });
    return { text: await (await item.getType('text/plain')).text(), html: await (await item.getType('text/html')).text() };
  });
  await copy(page);
  let [checked] = await ControlState(page);
  let expected = engine.comparison(checked, kComma);
  assert.deepEqual(await Clipboard(), { text: expected.copyTextWithQuotation, html: expected.copyHtmlWithQuotation });
  // The quotation, then the table as the user read it.
  const { text } = await Clipboard();
  assert.ok(text.startsWith(`${engine.quotation(checked, kComma).copyText}\n\nエディション比較\n`));
  assert.ok(text.includes(`\n${kTypicalCopied.join('\n')}\n`));

  // Out of date: calculated first.
  await Click(page, 'rbQV2');
  await copy(page);
  [checked] = await ControlState(page);
  expected = engine.comparison(checked, kComma);
  assert.deepEqual(await Clipboard(), { text: expected.copyTextWithQuotation, html: expected.copyHtmlWithQuotation });
  assert.deepEqual(await IsMarkedStale(page), [false, false]);
  assert.equal(await page.textContent('#status'), engine.calculatedSaid(checked, kComma) + texts.copied);

  // Hidden: the quotation alone.
  await CompareButton(page).click();
  await copy(page);
  const quotation = engine.quotation(checked, kComma);
  assert.deepEqual(await Clipboard(), { text: quotation.copyText, html: quotation.copyHtml });
  assert.deepEqual(problems, []);
});

// pdftotext's text without blanks and line breaks, which it rebuilds from
// the gaps between glyphs (see the browser test).
const Squash = (text) => text.replace(/[\n \u3000]+/g, '');

test('printed with the quotation while shown, whole on a page of its own where the quotation leaves no room; not printed hidden', async () => {
  const { page, problems } = await OpenPage(browser);
  await ShowTypical(page);
  const [checked] = await ControlState(page);
  const quotation = engine.quotation(checked, kComma);
  const dir = mkdtempSync(join(tmpdir(), 'buyqv8-pdf-'));
  const Print = async () => {
    const file = join(dir, 'page.pdf');
    writeFileSync(file, await page.pdf({ preferCSSPageSize: true }));
    const pages = Number(/^Pages: +(\d+)$/m.exec(execFileSync('pdfinfo', [file], { encoding: 'utf8' }))[1]);
    return Array.from({ length: pages }, (_, p) =>
      execFileSync('pdftotext', ['-raw', '-enc', 'UTF-8', '-f', String(p + 1), '-l', String(p + 1), file, '-'], { encoding: 'utf8' }));
  };
  try {
    const pages = await Print();
    assert.ok(pages.length <= 2, `${pages.length} pages`);
    const flat = Squash(pages.join(''));
    // The quotation first, then the comparison in reading order.
    const pieces = [
      texts.pageTitle, texts.itemsHeading,
      ...quotation.rows.filter(({ kind }) => kind !== 'blank').flatMap(({ label, amount }) => [label, amount]),
      ...quotation.shownNotes.map(({ mark = '', text }) => mark + text), texts.statement,
      'エディション比較', ...kTypicalBasis.flat(), ...kTypicalTable.flatMap((row) => row.replaceAll(' 選ぶ', '').split('\t')), ...kTypicalNotes,
    ];
    let from = 0;
    for (const piece of pieces.map(Squash)) {
      const at = flat.indexOf(piece, from);
      assert.ok(at >= 0, `not found after ${from}: ${JSON.stringify(piece)}\n${pages.join('\f')}`);
      from = at + piece.length;
    }
    // The comparison is not split between pages.
    const holding = pages.filter((text) => Squash(text).includes('エディション比較'));
    assert.equal(holding.length, 1);
    assert.ok(Squash(holding[0]).includes(Squash(kTypicalNotes.at(-1))));

    await CompareButton(page).click();
    const hidden = await Print();
    assert.equal(hidden.length, 1);
    assert.ok(!Squash(hidden[0]).includes('エディション比較'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  assert.deepEqual(problems, []);
});

test('by keyboard: reached after 印刷, opened and closed with Enter and Space, calculating first when out of date', async () => {
  const { page, problems } = await OpenPage(browser);
  for (const name of ['rbKorvane', 'chbAerolisUpg', 'chbDravonUpg']) await Click(page, name);
  const focused = () => page.evaluate(() => document.activeElement.id);
  await page.locator('#Button1').focus();
  await page.keyboard.press('Enter');
  for (const id of ['copyButton', 'printButton', 'compareButton']) {
    await page.keyboard.press('Tab');
    assert.equal(await focused(), id);
  }
  await page.keyboard.press('Enter');
  assert.equal(await focused(), 'compareButton', 'the focus stays on the button');
  assert.equal(await CompareButton(page).getAttribute('aria-expanded'), 'true');
  assert.deepEqual((await ShownComparison(page)).table, kTypicalTable);
  await page.keyboard.press('Space');
  assert.equal(await CompareButton(page).getAttribute('aria-expanded'), 'false');
  assert.equal(await Region(page).count(), 0);
  // Shift+Tab back to a choice, an arrow key changes it, and back again.
  for (let i = 0; i < 4; ++i) await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'rbWithSubScription');
  await page.keyboard.press('ArrowDown');
  for (let i = 0; i < 4; ++i) await page.keyboard.press('Tab');
  assert.equal(await focused(), 'compareButton');
  await page.keyboard.press('Space');
  const [checked] = await ControlState(page);
  assert.deepEqual(await IsMarkedStale(page), [false, false]);
  assert.deepEqual((await ShownComparison(page)).table, ExpectedTable(checked));
  assert.ok((await ShownComparison(page)).table[0].includes('加入しない（選択中）'));
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'linkButton');
  // Then the table's buttons, row by row.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Fennix・加入しない を選ぶ');
  assert.deepEqual(problems, []);
});

// What a choice leaves on the page: the controls, the address, the result,
// the table and what was said.
async function Outcome(page) {
  const [checked, enabled] = await ControlState(page);
  return {
    checked, enabled,
    search: await page.evaluate(() => location.search),
    items: await page.locator('#items').innerText(),
    notes: await page.locator('#notes').innerText(),
    comparison: await ShownComparison(page),
    status: await page.textContent('#status'),
  };
}

const kChooseWays = [
  ['its button', (page) => page.getByRole('button', { name: 'Maristan・加入する を選ぶ', exact: true }).click()],
  ['the keyboard', async (page) => {
    await CompareButton(page).focus();
    // 比較 → link, then the buttons of Fennix・加入しない, Corvalo・加入する.
    for (let i = 0; i < 4; ++i) await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Maristan・加入する を選ぶ');
    await page.keyboard.press('Enter');
  }],
];

for (const [way, choose] of kChooseWays) test(`chosen from the table by ${way}: Maristan・加入する as clicking Maristan and 加入する, then 計算実行`, async () => {
  // From the typical choice without the subscription, so that both the
  // edition and the subscription choice change.
  const Start = async (page) => {
    await ShowTypical(page);
    await Click(page, 'rbWithoutSubScription');
    await Calculate(page);
  };
  const { page: chosen, problems } = await OpenPage(browser);
  await Start(chosen);
  // A cell the rules forbid has no button and keeps saying so.
  assert.equal(await chosen.getByRole('button', { name: 'Fennix・加入する を選ぶ', exact: true }).count(), 0);
  assert.ok((await ShownComparison(chosen)).table[1].startsWith('Fennix\t選択できません\t選択できません\t'));
  await choose(chosen);
  const { page: clicked } = await OpenPage(browser);
  await Start(clicked);
  await Click(clicked, 'rbMaristan');
  await Click(clicked, 'rbWithSubScription');
  await Calculate(clicked);

  const got = await Outcome(chosen);
  const want = await Outcome(clicked);
  assert.deepEqual({ ...got, status: '' }, { ...want, status: '' });
  assert.equal(got.status, `Maristan・加入する を選びました。${want.status}`);
  assert.equal(want.status, engine.calculatedSaid(got.checked, kComma));
  // The packs went with Corvalo, as the rules take them; the mark moved.
  assert.deepEqual(got.comparison.basis[2], ['アドオンパック (Corvalo のみ)', 'なし']);
  // Maristan joined costs what the typical table says: the packs are Corvalo's.
  const [, [maristan]] = kTypical.rows[2];
  assert.ok(got.comparison.table.some((row) => row.startsWith(`Maristan（選択中）\t${maristan} 選択中\t`)), got.comparison.table.join('\n'));
  assert.ok(!got.search.includes('Aerolis') && got.search !== '');
  assert.deepEqual(await IsMarkedStale(chosen), [false, false]);
  // The focus, whose button is gone, is on the cell now chosen.
  assert.equal(await chosen.evaluate(() => document.activeElement.closest('tr').cells[0].textContent), 'Maristan（選択中）');
  assert.deepEqual(problems, []);
  await chosen.close();
  await clicked.close();
});

// Each amount of the comparison on one line, inside the page and clear of
// the text beside it; answers the faults.
function AmountFaults() {
  const faults = [];
  const range = document.createRange();
  const width = document.documentElement.clientWidth;
  for (const cell of document.querySelectorAll('#comparisonTable td')) {
    const value = cell.querySelector('.value');
    range.selectNodeContents(value);
    const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
    const box = range.getBoundingClientRect();
    if (lines.size !== 1) faults.push(`${value.textContent}: ${lines.size} lines`);
    if (box.left < 0 || box.right > width) faults.push(`${value.textContent}: outside the page at ${box.left}–${box.right}`);
    const what = cell.querySelector('.what');
    if (what.checkVisibility()) {
      range.selectNodeContents(what);
      for (const r of range.getClientRects()) {
        if (r.bottom > box.top + 1 && r.top < box.bottom - 1 && r.right > box.left + 1 && r.left < box.right - 1) {
          faults.push(`${value.textContent} over ${what.textContent}`);
        }
      }
    }
  }
  return faults;
}

test('on a 390 px phone, at 100 and 200 % text: each edition a block of readable amounts, heard as the same table', async () => {
  for (const size of ['100%', '200%']) {
    const { page, problems } = await OpenPage(browser, { width: 390, height: 844 });
    await page.evaluate((fontSize) => { document.documentElement.style.fontSize = fontSize; }, size);
    await ShowTypical(page);
    assert.deepEqual(await page.evaluate(AmountFaults), [], size);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth),
              `${size}: the page does not scroll sideways`);
    // Each amount beside or under what it is, the subscription choice once
    // above its amounts; the column headings are there for a screen reader.
    const block = await page.evaluate(() => document.querySelector('#comparisonTable tbody tr[aria-current]').innerText);
    const [edition, joined, renewal, notJoined] = kTypical.rows[1];
    assert.deepEqual(block.split('\n').filter((line) => line.trim()), [
      edition, '加入する（選択中）', '合計金額', ...joined, '次回更新額 (暫定)', ...renewal,
      '加入しない', '合計金額', ...notJoined, '選ぶ',
    ], size);
    assert.deepEqual(await HeardTable(page), kTypicalHeard, size);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test('axe finds no violation in the comparison: light and dark, fresh and out of date, wide and on a phone at 200 % text', async () => {
  for (const [width, fontSize] of [[1280, '100%'], [390, '200%']]) {
    const { page, problems } = await OpenPage(browser, { width, height: 800 });
    await page.evaluate((size) => { document.documentElement.style.fontSize = size; }, fontSize);
    await page.evaluate(kAxeSource);
    await ShowTypical(page);
    for (const colorScheme of ['light', 'dark']) {
      await page.emulateMedia({ colorScheme });
      for (const stage of ['fresh', 'out of date']) {
        if (stage === 'out of date') await Click(page, colorScheme === 'light' ? 'rbLumetra' : 'rbKorvane');
        const { violations } = await page.evaluate(() => window.axe.run());
        assert.deepEqual(violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [],
                         `${width} px, ${colorScheme}, ${stage}`);
      }
      await Calculate(page);
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
});
