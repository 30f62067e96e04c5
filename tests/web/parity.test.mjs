// The WebAssembly engine against the native one, byte for byte, each native
// case's request asked of the page's engine: the texts, every quotation
// (items, notes, clipboard text and HTML, the rows, notes and choices the
// page shows, the sentence after it), every edition comparison (its table,
// notes and copies), the option rules over every reachable state of the
// choice controls and many arbitrary ones (the settled controls, why each
// disabled one is, what the rules said after the click), and the page's own
// answers: the address of every reachable state and reading it back, the
// sentence after a calculation, the time of one, and hostile queries.
// BUYQV8_NATIVE_DUMP names the output of web_native_dump.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { LoadSiteEngine, SiteDir } from './engine.mjs';

const native = JSON.parse(readFileSync(process.env.BUYQV8_NATIVE_DUMP ?? '', 'utf8'));
const engine = await LoadSiteEngine(SiteDir());

// Each case of `cases` asked of `call`; answers the number of cases.
function Same(call, cases, what) {
  for (const { request, answer } of cases) {
    const actual = engine.call(call, request);
    if (!ContentEqual(actual, answer)) assert.deepEqual(actual, answer, `${what}: ${JSON.stringify(request)}`);
  }
  return cases.length;
}
// Fast for the many equal answers; deepEqual words a difference.
const ContentEqual = (a, b) => JSON.stringify(a) === JSON.stringify(b);

test('the texts, the controls, their groups and initial state are the same', () => {
  Same('rules', [native.texts], 'texts');
  const { texts } = native.texts.answer;
  assert.equal(texts.fields.length, 18);
  assert.deepEqual(texts.groups.flatMap((group) => group.controls).sort(), [...texts.fields].sort());
});

test('every selection gives the same quotation: lines, rows, notes, choices, clipboard text and HTML, the sentence', () => {
  assert.equal(native.quotations['44'].length, 1080);
  let compared = 0;
  for (const [separator, cases] of Object.entries(native.quotations)) compared += Same('result', cases, `separator ${separator}`);
  assert.equal(compared, 1080 + 3 * 155);
});

test('each shown note is the note, its mark apart where it opens with one, so that it hangs', () => {
  let marked = 0;
  for (const { answer: { quotation } } of native.quotations['44']) {
    assert.deepEqual(quotation.shownNotes.map(({ mark = '', text }) => mark + text), quotation.notes);
    for (const { mark, text } of quotation.shownNotes) {
      assert.equal(mark, /^\S /u.test(mark + text) ? (mark + text).slice(0, 2) : undefined, text);
      if (mark) ++marked;
    }
  }
  assert.ok(marked > 1080, `${marked} marks`);
});

test('every selection gives the same edition comparison: table, notes, its copy and the copy with the quotation', () => {
  assert.equal(native.comparisons['44'].length, 1080);
  let compared = 0;
  for (const [separator, cases] of Object.entries(native.comparisons)) compared += Same('result', cases, `separator ${separator}`);
  assert.equal(compared, 1080 + 3 * 155);
});

test('every reachable state gives the same address, and reading it gives the same controls back', () => {
  assert.ok(native.addresses.length > 200, `${native.addresses.length} states`);
  for (const [written, read] of native.addresses) {
    Same('address', [written, read], 'address');
    assert.equal(read.request.query, written.answer.query);
    assert.equal(read.answer.dropped, '', read.request.query);
    for (const [name, { checked }] of Object.entries(written.request.controls)) {
      assert.equal(read.answer.controls[name].checked, checked, `${read.request.query}: ${name}`);
    }
  }
});

test('every reachable state gives the same sentence after a calculation, in every separator', () => {
  for (const [separator, cases] of Object.entries(native.calculatedSaid)) {
    assert.equal(cases.length, native.addresses.length);
    Same('result', cases, `separator ${separator}`);
  }
});

test('the time of a calculation is written the same', () => {
  assert.ok(native.calculatedAt.length >= 3);
  Same('result', native.calculatedAt, 'calculatedAt');
});

test('hostile queries are read the same: what is taken, and what is dropped and said', () => {
  assert.ok(native.hostileQueries.length >= 30);
  for (const [bytes, read] of native.hostileQueries) {
    const request = Uint8Array.from(bytes);
    assert.deepEqual(engine.call('address', request), read, Buffer.from(request).toString('latin1').slice(0, 80));
  }
});

for (const set of ['reachable', 'arbitrary']) {
  test(`the option rules give the same controls, reasons and sentence for ${set} states`, () => {
    assert.ok(native[set].length > 1000);
    Same('rules', native[set], set);
  });
}

test('every click on a reachable state that the rules answer for is said the same, and many say something', () => {
  assert.ok(native.reachable.filter(({ answer }) => answer.said !== '').length > 500);
});

test('the initial controls are the window\'s, and the first rules case settles them', () => {
  const [first] = native.reachable;  // the rules alone on the initial state
  const { initial } = native.texts.answer.texts;
  for (const [name, { checked, enabled }] of Object.entries(initial)) {
    assert.deepEqual(first.request.controls[name], { checked, enabled }, name);
  }
});
