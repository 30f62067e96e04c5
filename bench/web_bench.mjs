// The web edition's figures, in headless Chromium from a server on
// localhost: the weight of everything the page loads (as stored, and the
// .gz and .br a server sends), the first paint and navigation to ready
// controls (medians of 20 loads) beside a floor page, a press of 計算実行 to
// the painted result and the engine's part of it; each beside its goal, and
// where the time goes. It only measures.
//
//   node bench/web_bench.mjs SITE_DIR [DESKTOP_STARTUP_MS]
import { existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';

import { OpenPage, StartBrowser } from '../tests/web/browser.mjs';
import { LoadSiteEngine } from '../tests/web/engine.mjs';
import { WriteFloor } from './web_floor.mjs';

const [siteDir, desktopArg] = process.argv.slice(2);
const desktopMs = desktopArg ? Number(desktopArg) : null;
const kLoads = 20;
const kPresses = 50;

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const ms = (v) => `${v.toFixed(2)} ms`;
const rows = [];
const row = (figure, measured, goal = '(info)', met = null) =>
  rows.push(`${figure.padEnd(52)} ${measured.padStart(16)}   ${goal.padEnd(14)} ${met === null ? '' : met ? 'met' : 'MISSED'}`);

// The floor (bench/web_floor.mjs), from the same server and browser, loaded
// alternately with the page so that a slow spell of the machine weighs on
// both alike. Both without service workers: every load takes the network
// path, revalidating each file as a visit without the worker does
// (bench/web_deploy_bench.mjs measures the visits the worker serves).
const floorDir = mkdtempSync(join(tmpdir(), 'buyqv8-floor-'));
WriteFloor(floorDir);
const kNoWorker = { serviceWorkers: 'block' };

// The first contentful paint, the ready mark and when app.js arrived (by
// its plain name: the built site's names carry a content hash).
const FirstPaintAndReady = () => ({
  firstPaint: performance.getEntriesByName('first-contentful-paint')[0].startTime,
  ready: performance.getEntriesByName('buyqv8-ready')[0].startTime,
  appJs: performance.getEntriesByType('resource').find((e) => /\/app(\.[A-Z2-7]{8})?\.js$/.test(e.name)).responseEnd,
});

const browser = await StartBrowser(siteDir, kNoWorker);
const floor = await StartBrowser(floorDir, kNoWorker);
try {
  // Everything the page loads, as the browser asked for it.
  const { page } = await OpenPage(browser);
  const loaded = await page.evaluate(() => [location.pathname,
    ...performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname)]);
  // As stored and as the .gz (gzip -9) and .br beside it that a server sends.
  const total = { raw: 0, gzip: 0, brotli: 0 };
  console.log('== page weight: each file the page loads, and its .gz and .br ==');
  for (const path of new Set(loaded)) {
    const file = join(siteDir, path.endsWith('/') ? 'index.html' : basename(path));
    const size = (name) => (existsSync(name) ? statSync(name).size : statSync(file).size);
    const sizes = { raw: statSync(file).size, gzip: size(`${file}.gz`), brotli: size(`${file}.br`) };
    for (const key of Object.keys(total)) total[key] += sizes[key];
    console.log(`${basename(file).padEnd(30)} ${String(sizes.raw).padStart(7)} B, gzip ${String(sizes.gzip).padStart(6)} B, ` +
                `brotli ${String(sizes.brotli).padStart(6)} B`);
  }
  const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
  row('Page weight, gzip, everything loaded', kib(total.gzip), '<= 32 KiB', total.gzip <= 32 * 1024);
  row('  brotli', kib(total.brotli));
  row('  uncompressed', kib(total.raw));

  // Navigation to ready controls: fresh loads after two to warm up.
  const loads = [];
  const floorLoads = [];
  const floorRunning = [];
  const floorPage = await floor.context.newPage();
  for (let i = 0; i < kLoads + 2; ++i) {
    await floorPage.goto(floor.url);
    await floorPage.waitForSelector('html[data-ready]');
    const floorTimes = await floorPage.evaluate(FirstPaintAndReady);
    if (i >= 2) {
      floorLoads.push(floorTimes);
      floorRunning.push(floorTimes.ready - floorTimes.appJs);
    }
    await page.goto(browser.url);
    await page.waitForSelector('html[data-ready]');
    const t = { ...await page.evaluate(FirstPaintAndReady), ...await page.evaluate(() => {
      const at = (name) => performance.getEntriesByName(name)[0];
      const navigation = performance.getEntriesByType('navigation')[0];
      // By its plain name: the built site's names carry a content hash.
      const resource = (file) => performance.getEntriesByType('resource').find((e) =>
        new URL(e.name).pathname.split('/').pop().replace(/\.[A-Z2-7]{8}(?=\.[a-z]+$)/, '') === file);
      return {
        html: navigation.responseEnd,
        appJs: resource('app.js').responseEnd,
        wasm: resource('engine.wasm').responseEnd,
        appStart: at('buyqv8-app-start').startTime,
        engineLoaded: at('buyqv8-engine-loaded').startTime,
        ready: at('buyqv8-ready').startTime,
      };
    }) };
    // The module script runs only once it and the document have arrived,
    // the engine once its .wasm has too, whichever comes last.
    t.received = Math.max(t.html, t.appJs, t.wasm);
    if (i >= 2) loads.push(t);
  }
  const m = (key) => median(loads.map((t) => t[key]));
  const f = (key) => median(floorLoads.map((t) => t[key]));
  // Where the time goes, as medians of each load's own differences.
  const between = (from, to) => median(loads.map((t) => t[to] - t[from]));
  console.log(`\n== navigation to ready controls, median of ${kLoads} loads ==`);
  console.log(`document received ${ms(m('html'))}; app.js ${ms(m('appJs'))}; ` +
              `engine.wasm received ${ms(m('wasm'))}; app.js running ${ms(m('appStart'))}; ` +
              `engine compiled and started ${ms(m('engineLoaded'))}; ` +
              `controls ready ${ms(m('ready'))}`);
  // The first paint holds every caption: the page arrives filled in.
  const paint = m('firstPaint');
  const floorPaint = f('firstPaint');
  console.log(`first contentful paint ${ms(paint)}; floor ${ms(floorPaint)}`);
  row(`First paint, every caption (median of ${kLoads})`, ms(paint));
  row('  floor: one fieldset, one label', ms(floorPaint));
  row('  page / floor', (paint / floorPaint).toFixed(2), '<= 1.10', paint / floorPaint <= 1.10);
  // Each load against the floor's load just before it: a slow spell of a
  // shared machine weighs on both sides of a pair.
  const paired = (key) => median(loads.map((t, i) => t[key] / floorLoads[i][key])).toFixed(2);
  row('  median of the 20 paired ratios', paired('firstPaint'));
  const ready = m('ready');
  row(`Navigation to ready controls (median of ${kLoads})`, ms(ready), '<= 50 ms', ready <= 50);
  const floorReady = f('ready');
  console.log(`floor (one fieldset and label, a style sheet, a one-line module) ready ${ms(floorReady)}`);
  row(`  floor: the smallest such page (median of ${kLoads})`, ms(floorReady));
  row('  page / floor', (ready / floorReady).toFixed(2), '<= 1.30', ready / floorReady <= 1.30);
  row('  median of the 20 paired ratios', paired('ready'));
  row('  document, app.js and .wasm received (the last)', ms(m('received')));
  row('  app.js running after that', ms(between('received', 'appStart')));
  row('    floor: its module running after it arrived', ms(median(floorRunning)));
  row('  .wasm from the preload, compiled, instantiated', ms(between('appStart', 'engineLoaded')));
  row('  texts, controls and rules after that', ms(between('engineLoaded', 'ready')));
  if (desktopMs) {
    row('Web ready / desktop start-up (same run)', `${(ready / desktopMs).toFixed(3)}`, '< 0.333', ready / desktopMs < 1 / 3);
    row('  desktop start-up, xcb, small fonts (median)', ms(desktopMs));
  }

  // A press of 計算実行 to the painted result: the click, the engine, the
  // table, and the next frame the browser paints.
  await page.getByRole('radio', { name: 'Korvane', exact: true }).click();
  await page.locator('label[for="chbDravonNew"]').click();
  const presses = await page.evaluate(async (count) => {
    const button = document.getElementById('Button1');
    const result = document.getElementById('result');
    // Resolves with the time right after the next frame is painted: the
    // paint follows the frame's animation callbacks, and a message posted
    // from one is handled after it.
    const nextPaint = () => new Promise((resolve) => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(0);
    }));
    const out = [];
    for (let i = 0; i < count; ++i) {
      await nextPaint();
      // A press comes at any point of a frame.
      await new Promise((resolve) => setTimeout(resolve, (i * 7) % 17));
      performance.clearMeasures('buyqv8-engine');
      let frames = 0;
      const counter = () => { ++frames; };
      const start = performance.now();
      button.click();
      const handled = performance.now();
      result.getBoundingClientRect();  // style and layout of the new table
      const laidOut = performance.now();
      requestAnimationFrame(counter);
      const end = await nextPaint();
      out.push({ total: end - start, handler: handled - start, layout: laidOut - handled, frames,
                 engine: performance.getEntriesByName('buyqv8-engine')[0].duration });
    }
    return out;
  }, kPresses);
  const p = (key) => median(presses.map((t) => t[key]));
  console.log(`\n== press of 計算実行 to the painted result, median of ${kPresses} ==`);
  console.log(`handler (rules, engine, JSON, table) ${ms(p('handler'))}, of it the engine and JSON ${ms(p('engine'))}; ` +
              `style and layout ${ms(p('layout'))}; to the painted frame ${ms(p('total'))}; ` +
              `painted in the first frame after the press: ${presses.filter((t) => t.frames === 1).length} of ${kPresses}`);
  row(`Press to painted result (median of ${kPresses})`, ms(p('total')), '<= 16.7 ms', p('total') <= 16.7);
  row('  the click handler (rules, engine, table, layout)', ms(p('handler')));
  row('  style and layout left after the handler', ms(p('layout')));
  row('  painted in the first frame after the press', `${presses.filter((t) => t.frames === 1).length} of ${kPresses}`);
  row('  engine and JSON in the page (timer: 0.1 ms steps)', ms(p('engine')));

  // The engine's part on its own, in Node's V8: the binding call with its
  // JSON answer, decoded and parsed as the page does.
  const engine = await LoadSiteEngine(siteDir);
  const { fields } = engine.texts();
  const typical = ['rbKorvane', 'rbCorvalo', 'rbQV7', 'rbWithSubScription', 'chbDravonNew']
    .reduce((checked, name) => checked + 2 ** fields.indexOf(name), 0);
  const runs = [];
  for (let round = 0; round < 21; ++round) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < 1000; ++i) engine.quotation(typical, 44, ['shown']);  // what a press shows
    runs.push(Number(process.hrtime.bigint() - start) / 1e6 / 1000);
  }
  const engineMs = median(runs);
  row('Engine: one quotation with its JSON (Node, median)', `${(engineMs * 1000).toFixed(1)} us`, '< 100 us', engineMs < 0.1);
} finally {
  await browser.close();
  await floor.close();
  rmSync(floorDir, { recursive: true, force: true });
}

console.log('\n== web edition summary ==');
console.log(`${'figure'.padEnd(52)} ${'measured'.padStart(16)}   goal`);
for (const line of rows) console.log(line);
