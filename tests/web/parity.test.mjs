// The WebAssembly engine against the native one, byte for byte: the texts,
// every quotation (items, notes, clipboard text and HTML, the rows, notes and
// choices the page shows) and the option rules over every reachable state of
// the choice controls and many arbitrary ones. BUYQV8_NATIVE_DUMP names the
// output of web_native_dump.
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
