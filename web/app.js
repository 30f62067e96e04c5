// The page's side of the web edition: it maps the form's controls to the
// engine's record of the choice controls and back, keeps the choices in the
// page's address, and shows, copies and prints what the engine builds. Every
// price, rule, caption and note comes from the engine (engine.js,
// engine.wasm); the page arrives with the form already filled in from it.
// The address of the engine's .wasm in the site: the build (esbuild) puts
// its hashed name here.
import kEngineWasm from './engine.wasm';

const root = document.documentElement;
const byId = (id) => document.getElementById(id);

// A script runs: from here on the page itself says whether the engine came
// (the style sheet shows the loading and failure lines on its own only when
// none does).
root.dataset.engine = 'loading';
const loadWatch = WatchLoad();

// What the user changes before the engine arrives is replayed over the
// address's choices once the rules are live, so neither is lost.
const earlyInput = WatchEarlyInput();

// The lines that say how the engine's load goes: none while it is on time,
// one that it is still loading once it is late, and after a bounded wait
// that it could not load, with what to do, instead. The hint, which names
// 計算実行, goes with the failure, the button being disabled.
function WatchLoad() {
  const kLateAfterMs = 2000;    // from the page's start, as the style sheet counts
  const kGiveUpAfterMs = 10000;  // from this script's start
  const loading = byId('engineLoading');
  const late = setTimeout(() => { if (root.dataset.engine === 'loading') loading.hidden = false; },
                          Math.max(0, kLateAfterMs - performance.now()));
  const giveUp = setTimeout(() => { if (root.dataset.engine === 'loading') Failed(); }, kGiveUpAfterMs);
  function Failed() {
    root.dataset.engine = 'failed';
    loading.hidden = true;
    byId('hint').hidden = true;
    byId('engineFailed').hidden = false;
  }
  return {
    Failed() {
      clearTimeout(late);
      clearTimeout(giveUp);
      Failed();
    },
    // Also after giving up: an engine that arrives late still works.
    Loaded() {
      clearTimeout(late);
      clearTimeout(giveUp);
      loading.hidden = true;
      byId('engineFailed').hidden = true;
      byId('hint').hidden = false;
    },
  };
}

// The controls the user changed before the engine arrived, in the order of
// their last change. A change before this script ran leaves its mark only
// on the control, which then differs from the page's first state.
function WatchEarlyInput() {
  const inputs = [...byId('choices').querySelectorAll('input')];
  const changed = inputs.filter((input) => input.checked !== input.defaultChecked && (input.checked || input.type === 'checkbox'));
  const Record = (event) => {
    const at = changed.indexOf(event.target);
    if (at >= 0) changed.splice(at, 1);
    changed.push(event.target);
  };
  byId('choices').addEventListener('change', Record);
  return {
    // Stops watching; answers each changed control with the state the user
    // left it in.
    Take() {
      byId('choices').removeEventListener('change', Record);
      return changed.filter((input) => input.checked || input.type === 'checkbox')
        .map((input) => ({ input, checked: input.checked }));
    },
  };
}

// User Timing marks for the benchmark (bench/web_bench.mjs). The first
// splits the browser's part (scripts arrived to scripts running) from the
// engine's (its .wasm taken from the preload, compiled and instantiated).
performance.mark('buyqv8-app-start');
let engine = null;
try {
  const { default: LoadEngine } = await import('./engine.js');
  // The .wasm the page preloads, by the name the build gave it; the loader
  // takes its bytes from here rather than naming the file itself.
  const response = await fetch(new URL(kEngineWasm, import.meta.url), { credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${kEngineWasm}: ${response.status}`);
  engine = await LoadEngine({ wasmBinary: await response.arrayBuffer() });
} catch (error) {
  // Blocked, missing, or no WebAssembly: the form stays as it is, readable,
  // with the line that says what to do.
  loadWatch.Failed();
  console.warn('BuyQV8: the engine did not load:', error);
}
const texts = engine ? Start(engine) : null;

// The group separator of the browser's locale, as the window takes the
// system's: one character, '' for none. Asked of a large number: some
// locales (es-ES, pl-PL) group only from five digits, and none of them
// groups 1000.
function LocaleGroupSeparator() {
  const groupPart = new Intl.NumberFormat().formatToParts(1234567890).find((part) => part.type === 'group');
  return groupPart ? groupPart.value[0] : '';
}

// Sets the page to work with the engine; answers the engine's texts.
function Start(engine) {
  performance.mark('buyqv8-engine-loaded');
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-16le');

  // Asks the engine's `call` (rules, result or address) with a request of
  // named members; its answer is JSON text in its memory (what each holds:
  // web/engine_answers.h).
  function Ask(call, request) {
    const bytes = encoder.encode(JSON.stringify(request));
    engine.HEAPU8.set(bytes, engine._buyqv8_request(bytes.length));
    const pointer = call();
    return JSON.parse(decoder.decode(engine.HEAPU8.subarray(pointer, pointer + 2 * engine._buyqv8_answer_length())));
  }
  const Rules = (request) => Ask(engine._buyqv8_rules, request);
  const Result = (request) => Ask(engine._buyqv8_result, request);
  const Address = (request) => Ask(engine._buyqv8_address, request);

  const { texts } = Rules({ texts: true });
  // The choice controls, each the input of the id the engine names it by.
  const inputs = texts.fields.map((name) => byId(name));

  // The group separator of the browser's locale, as the window takes the
  // system's. Found when the first amount is written, not before the
  // controls are live: a renderer's first Intl call loads the locale's data,
  // 10-18 ms on a first visit (bench/README.md).
  let groupSeparator = null;
  function GroupSeparator() {
    if (groupSeparator === null) groupSeparator = LocaleGroupSeparator();
    return groupSeparator;
  }

  // The controls as the engine takes them: {id: {checked, enabled}}.
  function ReadControls() {
    return Object.fromEntries(inputs.map((input) => [input.id, { checked: input.checked, enabled: !input.disabled }]));
  }
  // The checked controls alone, which is what a result is of.
  const CheckedOf = (controls) => inputs.filter((input) => controls[input.id].checked).map((input) => input.id).join(' ');

  // The engine's controls, each with the reason it gives for a disabled one.
  function WriteControls(controls) {
    for (const input of inputs) {
      input.checked = controls[input.id].checked;
      input.disabled = !controls[input.id].enabled;
    }
    ShowReasons(inputs.map((input) => controls[input.id].reason ?? ''));
  }

  // A disabled choice says why under its group, each reason once, named
  // after the first control it holds for, and that text describes every
  // control it holds for. The page is built the same way.
  function ShowReasons(reasons) {
    const groups = new Map();
    inputs.forEach((input, i) => {
      const fieldset = input.closest('fieldset');
      if (!groups.has(fieldset)) groups.set(fieldset, []);
      const shown = groups.get(fieldset);
      let entry = reasons[i] ? shown.find((e) => e.text === reasons[i]) : undefined;
      if (reasons[i] && !entry) shown.push(entry = { text: reasons[i], id: `why-${input.id}` });
      if (entry) input.setAttribute('aria-describedby', entry.id);
      else input.removeAttribute('aria-describedby');
    });
    for (const [fieldset, shown] of groups) {
      const box = byId(`reasons-${fieldset.id}`);
      const same = box.children.length === shown.length &&
        shown.every((e, k) => box.children[k].id === e.id && box.children[k].textContent === e.text);
      if (same) continue;
      box.replaceChildren(...shown.map((e) => {
        const line = document.createElement('p');
        line.id = e.id;
        line.textContent = e.text;
        return line;
      }));
    }
  }

  // The rules over the controls as they are, after a change of `input`
  // when one is given: a pack box's pair rule first; a radio button the
  // browser has already checked in its group. Answers what they changed.
  function ApplyRules(input = null) {
    const request = { controls: ReadControls() };
    if (input && input.type === 'checkbox') Object.assign(request, { action: 'packBoxChange', control: input.id });
    const { controls, said } = Rules(request);
    WriteControls(controls);
    return said;
  }

  // The polite live region, which is also the status line: a new node each
  // time, so that the same sentence twice is said twice.
  function Say(text) {
    const status = byId('status');
    if (!text) return status.replaceChildren();
    const line = document.createElement('span');
    line.textContent = text;
    status.replaceChildren(line);
  }

  // The choices in the address, so that a reload, the back button and a
  // link bring them back.
  function AddressFor(controls) {
    const url = new URL(location.href);
    url.search = `?${Address({ controls }).query}`;
    return url;
  }
  function WriteAddress() {
    const url = AddressFor(ReadControls());
    if (url.href !== location.href) history.replaceState(history.state, '', url);
  }

  function SetText(id, text) { byId(id).textContent = text; }

  function Cell(tag, text, className) {
    const cell = document.createElement(tag);
    cell.textContent = text;
    if (className) cell.className = className;
    return cell;
  }

  // A note with a mark hangs: its wrapped lines start under its text.
  function Note({ mark, text }) {
    const note = document.createElement('p');
    if (mark === undefined) {
      note.textContent = text;
      return note;
    }
    note.className = 'hanging';
    note.append(Cell('span', mark, 'mark'), Cell('span', text));
    return note;
  }

  // The controls of the last calculation, which is shown, copied and
  // printed.
  let lastCalculation = null;
  // The edition comparison, while shown, is of the last calculation too,
  // and is printed and copied with it.
  let comparisonShown = false;
  let comparisonOf = null;

  function ShowResult(result, calculatedAt, now) {
    const rows = [];
    for (const { label, amount, kind } of result.rows) {
      if (kind === 'blank') continue;  // the rule above the total parts them
      const row = document.createElement('tr');
      row.className = kind;
      row.append(Cell('td', label, 'label'), Cell('td', amount, 'amount'));
      rows.push(row);
    }
    byId('items').tBodies[0].replaceChildren(...rows);
    byId('notes').replaceChildren(...result.shownNotes.map(Note));

    const choiceRows = result.choices.map(({ group, checked }) => {
      const row = document.createElement('tr');
      row.append(Cell('th', group), Cell('td', checked.length ? checked.join('\n') : texts.noChoice));
      row.firstChild.scope = 'row';
      return row;
    });
    byId('choiceTable').tBodies[0].replaceChildren(...choiceRows);
    const time = byId('calculatedAt');
    time.textContent = calculatedAt;
    time.dateTime = now.toISOString();

    for (const id of ['resultBody', 'calculatedAtLine', 'choicesSection']) byId(id).hidden = false;
    byId('hint').hidden = true;
  }

  // The comparison's table: a heading per amount column (the subscription
  // choice over what its amounts are), a row per edition; the current row
  // and columns marked. Under a narrow screen's reflow each amount carries
  // its column's heading, which the table's own headings already give a
  // screen reader.
  function ShowComparison(controls) {
    if (comparisonOf === CheckedOf(controls)) return;
    comparisonOf = CheckedOf(controls);
    const { comparison } = Result({ controls, separator: GroupSeparator(), comparison: ['shown'] });
    byId('comparisonBasis').replaceChildren(...comparison.basis.map(({ group, checked: chosen }) => {
      const line = document.createElement('div');
      line.append(Cell('dt', group), Cell('dd', chosen.length ? chosen.join('\n') : comparison.noChoice));
      return line;
    }));
    const Heading = (texts) => {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.append(...texts.map((text) => Cell('span', text)));
      return cell;
    };
    const head = [Heading([comparison.editionHeading])];
    for (const { subscription: choice, heading, current } of comparison.columns) {
      const cell = Heading([choice, heading]);
      if (current) cell.setAttribute('aria-current', 'true');
      head.push(cell);
    }
    const table = byId('comparisonTable');
    table.tHead.rows[0].replaceChildren(...head);
    table.tBodies[0].replaceChildren(...comparison.rows.map(({ edition, current, cells }) => {
      const row = document.createElement('tr');
      if (current) row.setAttribute('aria-current', 'true');
      const name = Cell('th', edition);
      name.scope = 'row';
      row.append(name, ...cells.map(({ text, available, difference, current: currentCell, choose, said, clicks }, c) => {
        const { subscription: choice, heading, current: currentColumn, renewal } = comparison.columns[c];
        const cell = Cell('td', '', available ? 'amount' : 'amount unavailable');
        if (currentColumn) cell.classList.add('current');
        const label = Cell('span', '', 'column-heading');
        label.setAttribute('aria-hidden', 'true');
        const repeated = c > 0 && comparison.columns[c - 1].subscription === choice;
        label.append(Cell('span', choice, repeated ? 'choice repeated' : 'choice'), Cell('span', heading, 'what'));
        cell.append(label, Cell('span', text, 'value'));
        if (difference) cell.append(Cell('span', difference, 'difference'));
        // One button per edition and subscription choice, in its total's
        // cell: the renewal estimate beside it is of the same choice.
        if (choose && !renewal) {
          const button = Cell('button', comparison.chooseCaption, 'choose screen-only');
          button.type = 'button';
          button.setAttribute('aria-label', choose);
          button.addEventListener('click', () => Choose(clicks, said));
          cell.append(button);
        }
        if (currentCell && !renewal) cell.dataset.chosen = 'true';
        return cell;
      }));
      return row;
    }));
    byId('comparisonNotes').replaceChildren(...comparison.notes.map(Note));
  }

  // The result shown no longer matches the choices: dimmed, under a line
  // that says so, until the next calculation. The result's line is a live
  // region, written anew as it appears so that it is said.
  const IsStale = () => lastCalculation !== null && CheckedOf(ReadControls()) !== CheckedOf(lastCalculation);
  function MarkStale() {
    const stale = IsStale();
    const staleNote = byId('staleNote');
    if (stale && staleNote.hidden) {
      staleNote.hidden = false;
      staleNote.replaceChildren(texts.stale);
    }
    for (const [section, note] of [['result', 'staleNote'], ['comparison', 'comparisonStale']]) {
      byId(note).hidden = !stale;
      byId(section).classList.toggle('stale', stale);
    }
  }

  // Calculates, shows and says the result; answers what it said.
  function Calculate() {
    // Input typed ahead of the last rules pass must not reach the builder.
    ApplyRules();
    const controls = ReadControls();
    const now = new Date();
    // One measure at a time, for the benchmark: none piles up per press.
    performance.clearMeasures('buyqv8-engine');
    const engineStart = performance.now();
    const { quotation, calculatedAt, said } = Result({
      controls, separator: GroupSeparator(), quotation: ['shown'], said: true,
      calculatedAt: { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate(),
                      hour: now.getHours(), minute: now.getMinutes() },
    });
    performance.measure('buyqv8-engine', { start: engineStart });
    lastCalculation = controls;
    ShowResult(quotation, calculatedAt, now);
    if (comparisonShown) ShowComparison(controls);
    MarkStale();
    WriteAddress();
    Say(said);
    // On one column the result lies below the buttons: bring it into view.
    const section = byId('result');
    if (section.getBoundingClientRect().top >= document.querySelector('.actions').getBoundingClientRect().bottom) {
      section.scrollIntoView({ block: 'start' });
    }
    return said;
  }

  // The clipboard event's data is written as given; the asynchronous
  // clipboard's write() parses and reserializes HTML (it adds a tbody and
  // moves the last line feed), and the copy must equal the window's to the
  // byte.
  let pendingCopy = null;
  document.addEventListener('copy', (event) => {
    if (!pendingCopy) return;
    for (const [type, data] of Object.entries(pendingCopy)) event.clipboardData.setData(type, data);
    event.preventDefault();
  });
  function CopyData(data) {
    pendingCopy = data;
    try {
      return document.execCommand('copy');
    } finally {
      pendingCopy = null;
    }
  }

  // Copying, printing and the comparison act on the choices as they are: an
  // out-of-date result is calculated again first, and so is a result not
  // yet calculated. A copy takes the comparison too while it is shown.
  const NeedsCalculation = () => lastCalculation === null || IsStale();

  function Copy() {
    const said = NeedsCalculation() ? Calculate() : '';
    const request = { controls: lastCalculation, separator: GroupSeparator() };
    let text, html;
    if (comparisonShown) {
      ({ copyTextWithQuotation: text, copyHtmlWithQuotation: html } =
        Result({ ...request, comparison: ['withQuotation'] }).comparison);
    } else {
      ({ copyText: text, copyHtml: html } = Result({ ...request, quotation: ['copy'] }).quotation);
    }
    const copied = CopyData({ 'text/plain': text, 'text/html': html });
    Say(said + (copied ? texts.copied : texts.copyFailed));
  }

  // A cell of the comparison chosen: its edition and subscription choice
  // clicked as the user would click them, so that the rules settle after
  // each, then calculated, and said. The focus, whose button the new table
  // replaced, goes to the cell that is now current.
  function Choose(clicks, chosenSaid) {
    for (const id of clicks) byId(id).click();
    const said = Calculate();
    Say(chosenSaid + said);
    const chosen = byId('comparisonTable').querySelector('td[data-chosen]');
    if (chosen) {
      chosen.tabIndex = -1;
      chosen.focus();
    }
  }

  // Shows or hides the comparison; shown, it is brought into view.
  function ToggleComparison() {
    comparisonShown = !comparisonShown;
    byId('compareButton').setAttribute('aria-expanded', String(comparisonShown));
    const section = byId('comparison');
    section.hidden = !comparisonShown;
    if (!comparisonShown) return;
    if (NeedsCalculation()) Calculate();
    else ShowComparison(lastCalculation);
    const { top, bottom } = section.getBoundingClientRect();
    if (top < 0 || bottom > window.innerHeight) {
      section.scrollIntoView({ block: bottom - top > window.innerHeight ? 'start' : 'nearest' });
    }
  }

  function Print() {
    if (NeedsCalculation()) Calculate();
    window.print();
  }

  function CopyLink() {
    const copied = CopyData({ 'text/plain': AddressFor(ReadControls()).href });
    Say(copied ? texts.linkCopied : texts.copyFailed);
  }

  // The address's choices, then what the user changed while the engine was
  // on its way, each as its click would have done, and said.
  function ApplyAddressAndEarlyInput() {
    const early = earlyInput.Take();
    const said = [];
    if (location.search) {
      const reading = Address({ query: location.search });
      WriteControls(reading.controls);
      said.push(reading.dropped);
    } else {
      WriteControls(texts.initial);
      ApplyRules();
    }
    // A control the address's choices disabled is set all the same: the
    // rules then undo it and say why.
    for (const { input, checked } of early) {
      if (input.checked === checked) continue;
      input.checked = checked;
      said.push(ApplyRules(input));
    }
    if (location.search || early.length) WriteAddress();
    Say(said.filter((text) => text).join(' '));
  }
  ApplyAddressAndEarlyInput();

  byId('choices').addEventListener('change', (event) => {
    Say(ApplyRules(event.target));
    WriteAddress();
    MarkStale();
  });
  byId('Button1').addEventListener('click', Calculate);
  byId('copyButton').addEventListener('click', Copy);
  byId('printButton').addEventListener('click', Print);
  byId('compareButton').addEventListener('click', ToggleComparison);
  byId('linkButton').addEventListener('click', CopyLink);
  // The window's shortcuts.
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    if (event.shiftKey && key === 'c') Copy();
    else if (!event.shiftKey && key === 'p') Print();
    else return;
    event.preventDefault();
  });
  // The printed page, and a PDF saved from it, carry the page's title and
  // the current choices' result, also when printing starts from the
  // browser's menu.
  window.addEventListener('beforeprint', () => {
    if (NeedsCalculation()) Calculate();
    document.title = texts.pageTitle;
  });
  window.addEventListener('afterprint', () => { document.title = texts.windowTitle; });
  for (const id of ['Button1', 'copyButton', 'printButton', 'compareButton', 'linkButton']) byId(id).disabled = false;
  loadWatch.Loaded();
  root.dataset.engine = 'ready';
  root.dataset.ready = 'true';
  performance.mark('buyqv8-ready');
  // Once the page is idle, so that the first press does not wait for it.
  if ('requestIdleCallback' in window) requestIdleCallback(GroupSeparator);
  return texts;
}

// Offline use and updates: the service worker (sw.js, written by the build)
// keeps the site's files, also for a page whose engine did not load this
// time. When a new version replaces the one a worker already kept, the page
// says so: that it runs the new version, or that a reload brings it. The
// page works without a worker (refused, or offline before the first visit),
// so a failed registration is left silent.
if ('serviceWorker' in navigator) {
  // The first worker to take the page over (on its first visit) brings no
  // new version; each later one does.
  let controlled = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', async () => {
    if (!controlled) {
      controlled = true;
      return;
    }
    // Without the engine the page has no texts, and says only that.
    if (!texts) return;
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
    notice.textContent = current ? texts.newVersionInUse : texts.newVersionReady;
  });
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
