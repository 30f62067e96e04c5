// The WebAssembly engine against the native one, byte for byte: the texts,
// every quotation (items, notes, clipboard text and HTML, the rows, notes and
// choices the page shows), every edition comparison (its table, notes and
// copies), the option rules over every reachable state of the choice
// controls and many arbitrary ones, and the page's own answers: its texts,
// the address of every reachable state and reading it back, the sentence
// after a calculation, what the rules said after every click, and hostile
// queries. BUYQV8_NATIVE_DUMP names the output of web_native_dump.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { LoadSiteEngine, SiteDir } from './engine.mjs';

const native = JSON.parse(readFileSync(process.env.BUYQV8_NATIVE_DUMP ?? '', 'utf8'));
const engine = await LoadSiteEngine(SiteDir());
const texts = engine.texts();
const kEnabledScale = 2 ** texts.fields.length;

test('the texts, the controls and their groups are the same', () => {
  assert.deepEqual(texts, native.texts);
});

test('every selection gives the same quotation: lines, rows, notes, choices, clipboard text and HTML', () => {
  assert.equal(native.quotations['44'].length, 1080);
  let compared = 0;
  for (const [separator, quotations] of Object.entries(native.quotations)) {
    for (const expected of quotations) {
      const actual = engine.quotation(expected.checked, Number(separator));
      assert.deepEqual(actual, expected.answer, `controls ${expected.checked}, separator ${separator}`);
      ++compared;
    }
  }
  assert.equal(compared, 1080 + 3 * 155);
});

test('every selection gives the same edition comparison: table, notes, its copy and the copy with the quotation', () => {
  assert.equal(native.comparisons['44'].length, 1080);
  let compared = 0;
  for (const [separator, comparisons] of Object.entries(native.comparisons)) {
    for (const expected of comparisons) {
      const actual = engine.comparison(expected.checked, Number(separator));
      assert.deepEqual(actual, expected.answer, `controls ${expected.checked}, separator ${separator}`);
      ++compared;
    }
  }
  assert.equal(compared, 1080 + 3 * 155);
});

test('the page\'s texts and the installed app\'s are the same', () => {
  assert.deepEqual(engine.pageTexts(), native.pageTexts);
  assert.deepEqual(engine.appTexts(), native.appTexts);
});

test('every reachable state gives the same address, and reading it gives the same controls back', () => {
  assert.ok(native.addresses.length > 200, `${native.addresses.length} states`);
  for (const [checked, query, read] of native.addresses) {
    assert.equal(engine.writeQuery(checked), query, `controls ${checked}`);
    assert.deepEqual(engine.readQuery(query), read, query);
    assert.deepEqual([read.checked, read.dropped], [checked, ''], query);
  }
});

test('every reachable state gives the same sentence after a calculation, in every separator', () => {
  for (const [separator, cases] of Object.entries(native.calculatedSaid)) {
    assert.equal(cases.length, native.addresses.length);
    for (const [checked, said] of cases) assert.equal(engine.calculatedSaid(checked, Number(separator)), said, `controls ${checked}`);
  }
});

test('every click on a reachable state says the same of what the rules changed', () => {
  assert.ok(native.rulesSaid.filter(([, , , , said]) => said !== '').length > 500);
  for (const [touchedChecked, touchedEnabled, checked, enabled, said] of native.rulesSaid) {
    assert.equal(engine.rulesSaid([touchedChecked, touchedEnabled], [checked, enabled]), said,
                 `controls ${touchedChecked}/${touchedEnabled} to ${checked}/${enabled}`);
  }
});

test('hostile queries are read the same: what is taken, and what is dropped and said', () => {
  assert.ok(native.hostileQueries.length >= 30);
  for (const [bytes, read] of native.hostileQueries) {
    assert.deepEqual(engine.readQuery(Uint8Array.from(bytes)), read, Buffer.from(bytes).toString('latin1').slice(0, 80));
  }
});

for (const set of ['reachable', 'arbitrary']) {
  test(`the option rules give the same record for ${set} states`, () => {
    assert.ok(native[set].length > 1000);
    for (const [checked, enabled, action, index, resultChecked, resultEnabled] of native[set]) {
      const actual = engine.rules(checked, enabled, action, index);
      if (actual !== resultChecked + resultEnabled * kEnabledScale) {
        assert.fail(`controls ${checked}/${enabled}, action ${action} on ${index}: ` +
                    `${actual % kEnabledScale}/${Math.floor(actual / kEnabledScale)}, ` +
                    `native ${resultChecked}/${resultEnabled}`);
      }
    }
  });
}

test('the initial record is the window\'s, settled by the rules', () => {
  const [first] = native.reachable;  // the rules alone on the initial state
  assert.deepEqual([texts.initialChecked, texts.initialEnabled], first.slice(0, 2));
});
