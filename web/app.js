// The page's side of the web edition: it maps the form's controls to the
// engine's record of the choice controls and back, and shows, copies and
// prints what the engine builds. Every price, rule, caption and note comes
// from the engine (engine.js, engine.wasm).
import LoadEngine from './engine.js';

// User Timing marks for the benchmark (bench/web_bench.mjs); they cost
// nothing worth naming. The first splits the browser's part (scripts
// arrived to scripts running) from the engine's (its .wasm taken from the
// preload, compiled and instantiated).
performance.mark('buyqv8-app-start');
const engine = await LoadEngine();
performance.mark('buyqv8-engine-loaded');
const decoder = new TextDecoder('utf-16le');

// The engine answers each call with JSON text in its memory.
function Answer(pointer) {
  const bytes = engine.HEAPU8.subarray(pointer, pointer + 2 * engine._buyqv8_answer_length());
  return decoder.decode(bytes);
}

const texts = JSON.parse(Answer(engine._buyqv8_texts()));
const kControlCount = texts.fields.length;
const kEnabledScale = 2 ** kControlCount;
const inputs = texts.fields.map((name) => document.getElementById(name));
const byId = (id) => document.getElementById(id);

// The group separator of the browser's locale, as the window takes the
// system's.
const groupPart = new Intl.NumberFormat().formatToParts(1000).find((part) => part.type === 'group');
const kGroupSeparator = groupPart ? groupPart.value.charCodeAt(0) : 0;

function ReadChecked() {
  let checked = 0;
  inputs.forEach((input, i) => { if (input.checked) checked |= 1 << i; });
  return checked >>> 0;
}

function ReadEnabled() {
  let enabled = 0;
  inputs.forEach((input, i) => { if (!input.disabled) enabled |= 1 << i; });
  return enabled >>> 0;
}

function WriteControls(state) {
  const checked = state % kEnabledScale;
  const enabled = Math.floor(state / kEnabledScale);
  inputs.forEach((input, i) => {
    input.checked = Math.floor(checked / 2 ** i) % 2 === 1;
    input.disabled = Math.floor(enabled / 2 ** i) % 2 === 0;
  });
  // A disabled choice says why, on the control and on its caption, where
  // the pointer rests.
  const reasons = JSON.parse(Answer(engine._buyqv8_reasons(checked, enabled)));
  inputs.forEach((input, i) => {
    for (const element of [input, input.labels[0]]) {
      if (reasons[i]) element.title = reasons[i];
      else element.removeAttribute('title');
    }
  });
}

// action 0: the rules alone; 2: the pack box `index` changed first (the
// pair rule). A radio button the browser has already checked in its group.
function ApplyRules(action = 0, index = -1) {
  WriteControls(engine._buyqv8_rules(ReadChecked(), ReadEnabled(), action, index));
}

function SetText(id, text) { byId(id).textContent = text; }

function FillTexts() {
  document.title = texts.windowTitle;
  SetText('windowTitle', texts.windowTitle);
  for (const [name, caption] of Object.entries(texts.captions)) {
    const control = byId(name);
    if (!control) continue;
    if (control.tagName === 'FIELDSET') control.querySelector('legend').textContent = caption;
    else if (control.tagName === 'INPUT') control.labels[0].textContent = caption;
    else control.textContent = caption;
  }
  SetText('Label1', texts.itemsHeading);
  SetText('Label2', texts.notesHeading);
  SetText('copyButton', texts.copy);
  SetText('printButton', texts.print);
  SetText('pageTitle', texts.pageTitle);
  SetText('calculatedAtLabel', texts.calculatedAtLabel);
  SetText('choicesHeading', texts.choicesHeading);
  SetText('itemColumn', texts.itemColumn);
  SetText('amountColumn', texts.amountColumn);
  SetText('statement', texts.statement);
  SetText('program', texts.program);
}

function Cell(tag, text, className) {
  const cell = document.createElement(tag);
  cell.textContent = text;
  if (className) cell.className = className;
  return cell;
}

// What the engine is asked for (its kShownPart, kCopyPart).
const kShownPart = 1;
const kCopyPart = 4;
// The controls and separator of the last calculation, which 見積をコピー copies.
let lastCalculation = null;

function ShowResult(result, now) {
  const rows = [];
  for (const [label, amount, kind] of result.rows) {
    if (kind === 'blank') continue;  // the rule above the total parts them
    const row = document.createElement('tr');
    row.className = kind;
    row.append(Cell('td', label), Cell('td', amount, 'amount'));
    rows.push(row);
  }
  byId('items').tBodies[0].replaceChildren(...rows);
  byId('notes').replaceChildren(...result.shownNotes.map((note) => Cell('p', note)));

  const choiceRows = result.choices.map(([group, checked]) => {
    const row = document.createElement('tr');
    row.append(Cell('th', group), Cell('td', checked.length ? checked.join('\n') : texts.noChoice));
    row.firstChild.scope = 'row';
    return row;
  });
  byId('choiceTable').tBodies[0].replaceChildren(...choiceRows);
  const time = byId('calculatedAt');
  time.textContent = Answer(engine._buyqv8_calculated_at(
      now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(), now.getMinutes()));
  time.dateTime = now.toISOString();

  byId('items').hidden = false;
  byId('statement').hidden = false;
  byId('copyButton').disabled = false;
  byId('printButton').disabled = false;
  SetText('status', '');
}

function Calculate() {
  // Input typed ahead of the last rules pass must not reach the builder.
  ApplyRules();
  const checked = ReadChecked();
  const engineStart = performance.now();
  const result = JSON.parse(Answer(engine._buyqv8_quotation(checked, kGroupSeparator, kShownPart)));
  performance.measure('buyqv8-engine', { start: engineStart });
  lastCalculation = checked;
  ShowResult(result, new Date());
  // On one column the result lies below the buttons: bring it into view.
  const section = byId('result');
  if (section.getBoundingClientRect().top >= document.querySelector('.actions').getBoundingClientRect().bottom) {
    section.scrollIntoView({ block: 'start' });
  }
}

// The clipboard event's data is written as given; the asynchronous
// clipboard's write() parses and reserializes HTML (it adds a tbody and moves
// the last line feed), and the copy must equal the window's to the byte.
let pendingCopy = null;
document.addEventListener('copy', (event) => {
  if (!pendingCopy) return;
  event.clipboardData.setData('text/plain', pendingCopy.copyText);
  event.clipboardData.setData('text/html', pendingCopy.copyHtml);
  event.preventDefault();
});

function Copy() {
  if (lastCalculation === null) return;
  pendingCopy = JSON.parse(Answer(engine._buyqv8_quotation(lastCalculation, kGroupSeparator, kCopyPart)));
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } finally {
    pendingCopy = null;
  }
  SetText('status', copied ? texts.copied : texts.copyFailed);
}

FillTexts();
WriteControls(texts.initialChecked + texts.initialEnabled * kEnabledScale);
ApplyRules();
byId('choices').addEventListener('change', (event) => {
  const index = inputs.indexOf(event.target);
  ApplyRules(event.target.type === 'checkbox' ? 2 : 0, index);
});
byId('Button1').addEventListener('click', Calculate);
byId('copyButton').addEventListener('click', Copy);
byId('printButton').addEventListener('click', () => window.print());
// The printed page, and a PDF saved from it, carry the page's title.
window.addEventListener('beforeprint', () => { document.title = texts.pageTitle; });
window.addEventListener('afterprint', () => { document.title = texts.windowTitle; });
byId('Button1').disabled = false;
document.documentElement.dataset.ready = 'true';
performance.mark('buyqv8-ready');

// Offline use and updates: the service worker (sw.js, written by the build)
// keeps the site's files. When a new version replaces the one a worker
// already kept, the page says so: that it runs the new version, or that a
// reload brings it. The page works without a worker (refused, or offline
// before the first visit), so a failed registration is left silent.
if ('serviceWorker' in navigator) {
  // The first worker to take the page over (on its first visit) brings no
  // new version; each later one does.
  let controlled = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', async () => {
    if (!controlled) {
      controlled = true;
      return;
    }
    const appTexts = JSON.parse(Answer(engine._buyqv8_app_texts()));
    // A new worker takes the pages over as it starts its activation, in
    // which it drops the old version's files; after it, only a page of the
    // new version finds its script stored.
    const worker = navigator.serviceWorker.controller;
    if (worker.state === 'activating') {
      await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
    }
    const current = (await caches.match(import.meta.url)) !== undefined;
    let notice = byId('updateStatus');
    if (!notice) {
      notice = document.createElement('p');
      notice.id = 'updateStatus';
      notice.setAttribute('role', 'status');
      byId('status').after(notice);
    }
    notice.textContent = current ? appTexts.newVersionInUse : appTexts.newVersionReady;
  });
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
