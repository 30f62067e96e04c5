// The web edition as deployed, in headless Chromium through Debian's nginx
// with the shipped configuration (web/deploy/nginx.sh), under a sub-path:
// the bytes nginx sends on a first visit and on a repeat visit (its access
// log's $bytes_sent, headers included), and first paint and ready of first
// visits with an empty cache and of repeat visits served by the service
// worker, each beside a floor page served the same way
// (bench/web_floor.mjs), in one run. It only measures.
//
//   node bench/web_deploy_bench.mjs SITE_DIR
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { setTimeout as Sleep } from 'node:timers/promises';

import { LaunchBrowser } from '../tests/web/browser.mjs';
import { Get, StartNginx } from '../tests/web/http.mjs';
import { LaunchColdBrowser } from './web_cold.mjs';
import { WriteFloor } from './web_floor.mjs';

const [siteDir] = process.argv.slice(2);
const kBase = '/buyqv8/';
const kLoads = 20;

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const ms = (v) => `${v.toFixed(2)} ms`;
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const rows = [];
const row = (figure, measured, goal = '(info)', met = null) =>
  rows.push(`${figure.padEnd(60)} ${measured.padStart(12)}   ${goal.padEnd(14)} ${met === null ? '' : met ? 'met' : 'MISSED'}`);

// The floor (bench/web_floor.mjs) with the site's service worker keeping its
// three files, behind the same nginx configuration.
const work = mkdtempSync(join(tmpdir(), 'buyqv8-deploy-bench-'));
const floorDir = join(work, 'site');
cpSync(join(dirname(siteDir), 'nginx'), join(work, 'nginx'), { recursive: true });
WriteFloor(floorDir, readFileSync(join(siteDir, 'sw.js'), 'utf8'));

// The requests nginx logged for what `visit` did: a marker request after
// it, once its line is in the log, closes the list.
async function Logged(nginx, visit) {
  const from = nginx.log.length;
  await visit();
  const marker = `${kBase}bench-marker-${from}`;
  await Get(new URL(marker, nginx.url).href);
  while (!nginx.log.slice(from).some((line) => line.includes(marker))) await Sleep(10);
  return nginx.log.slice(from)
    .map((line) => line.split(' '))
    .filter(([method, path]) => method === 'GET' && path !== marker)
    .map(([, path, status, bytes, body, coding]) => ({ path, status: Number(status), bytes: Number(bytes),
                                                       body: Number(body), coding }));
}
const Sum = (requests, key = 'bytes') => requests.reduce((total, request) => total + request[key], 0);
const List = (requests) => requests.map((r) => `  ${r.status} ${String(r.bytes).padStart(6)} B ` +
  `(body ${String(r.body).padStart(6)} B) ${r.coding.padEnd(5)} ${r.path}`).join('\n');

// Until the worker has checked for a new version of itself, which Chromium
// does a few seconds after a visit, or 15 s.
async function WorkerChecked(nginx, from) {
  for (let waited = 0; waited < 15000; waited += 50) {
    if (nginx.log.slice(from).some((line) => line.split(' ')[1] === `${kBase}sw.js`)) return;
    await Sleep(50);
  }
}

async function Ready(page, url) {
  await page.goto(url);
  await page.waitForSelector('html[data-ready]');
}

// First paint and ready of a load, once both have come (the first paint
// may come after ready), and where the page's time went: when its files
// arrived and its own marks.
async function Times(page) {
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
  return page.evaluate(() => {
    const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? NaN;
    // By its plain name: the built site's names carry a content hash.
    const arrived = (file) => performance.getEntriesByType('resource').find((e) =>
      new URL(e.name).pathname.split('/').pop().replace(/\.[A-Z2-7]{8}(?=\.[a-z]+$)/, '') === file)?.responseEnd ?? NaN;
    return {
      firstPaint: at('first-contentful-paint'),
      ready: at('buyqv8-ready'),
      fromWorker: performance.getEntriesByType('navigation')[0].workerStart > 0,
      html: performance.getEntriesByType('navigation')[0].responseEnd,
      styleCss: arrived('style.css'),
      scripts: Math.max(...['app.js', 'engine.js'].map(arrived).filter((t) => !Number.isNaN(t))),
      wasm: arrived('engine.wasm'),
      appStart: at('buyqv8-app-start'),
      engineLoaded: at('buyqv8-engine-loaded'),
    };
  });
}

// Page and floor, `kLoads` of each after two to warm up, alternately: a
// slow spell of the machine weighs on both. Rows of medians, the ratio of
// the medians against its goal, the median of the paired ratios (each load
// against the floor's load just before it) and where the page's time went.
async function PageBesideFloor(title, loadPage, loadFloor) {
  const loads = [];
  const floorLoads = [];
  for (let i = 0; i < kLoads + 2; ++i) {
    const floorTimes = await loadFloor();
    const times = await loadPage();
    if (i >= 2) {
      floorLoads.push(floorTimes);
      loads.push(times);
    }
  }
  const m = (list, key) => median(list.map((t) => t[key]));
  const paired = (key) => median(loads.map((t, i) => t[key] / floorLoads[i][key])).toFixed(2);
  console.log(`\n== ${title}, median of ${kLoads} ==`);
  console.log(`page: first paint ${ms(m(loads, 'firstPaint'))}, ready ${ms(m(loads, 'ready'))}; ` +
              `floor: first paint ${ms(m(floorLoads, 'firstPaint'))}, ready ${ms(m(floorLoads, 'ready'))}; ` +
              `through the worker: ${loads.filter((t) => t.fromWorker).length} and ` +
              `${floorLoads.filter((t) => t.fromWorker).length} of ${kLoads}`);
  console.log(`page: document ${ms(m(loads, 'html'))}, style.css ${ms(m(loads, 'styleCss'))}, ` +
              `scripts ${ms(m(loads, 'scripts'))}, engine.wasm ${ms(m(loads, 'wasm'))} received; ` +
              `app.js running ${ms(m(loads, 'appStart'))}, engine loaded ${ms(m(loads, 'engineLoaded'))}; ` +
              `floor: document ${ms(m(floorLoads, 'html'))}, style.css ${ms(m(floorLoads, 'styleCss'))}, ` +
              `app.js ${ms(m(floorLoads, 'scripts'))} received`);
  for (const [key, name, goal] of [['firstPaint', 'first paint, every caption', 1.10], ['ready', 'ready', 1.30]]) {
    const ratio = m(loads, key) / m(floorLoads, key);
    row(`${title}: ${name}`, ms(m(loads, key)));
    row('  floor, the same way', ms(m(floorLoads, key)));
    row('  page / floor', ratio.toFixed(2), `<= ${goal.toFixed(2)}`, ratio <= goal);
    row(`  median of the ${kLoads} paired ratios`, paired(key));
  }
  const between = (from, to) => ms(median(loads.map((t) => t[to] - t[from])));
  row('  page: scripts received to app.js running', between('scripts', 'appStart'));
  row('  page: app.js running to engine loaded', between('appStart', 'engineLoaded'));
  row('  page: engine loaded to ready', between('engineLoaded', 'ready'));
}

const site = await StartNginx(siteDir, kBase);
const floor = await StartNginx(floorDir, kBase);
const browser = await LaunchBrowser(site.url);
const floorBrowser = await LaunchBrowser(floor.url);
const cold = await LaunchColdBrowser();
try {
  // A first visit with an empty profile, until the service worker controls
  // the page and the browser has nothing left to load.
  const page = await browser.context.newPage();
  const first = await Logged(site, async () => {
    await Ready(page, site.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.waitForLoadState('networkidle');
  });
  console.log('== deployed: bytes nginx sent over HTTP/1.1 (headers included) ==');
  console.log(`first visit, the page, then the service worker's install:\n${List(first)}`);
  row('First visit through nginx, everything sent', kib(Sum(first)), '<= 32 KiB', Sum(first) <= 32 * 1024);
  row('  of it the bodies (.br)', kib(Sum(first, 'body')));
  row('  of it the headers', kib(Sum(first) - Sum(first, 'body')));

  // A repeat visit: the document asked again, the rest from the worker.
  const repeat = await Logged(site, async () => {
    const from = site.log.length;
    await Ready(page, site.url);
    await page.waitForLoadState('networkidle');
    await WorkerChecked(site, from);
  });
  console.log(`repeat visit, with the worker's check of itself:\n${List(repeat)}`);
  const onlyDocument = repeat.every((r) => r.status === 304 && (r.path === kBase || r.path === `${kBase}sw.js`));
  row('Repeat visit through nginx', `${kib(Sum(repeat))}, ${repeat.length} req.`, '<= 2 KiB', Sum(repeat) <= 2 * 1024);
  row('  only the document and the worker revalidated', onlyDocument ? 'yes' : 'no', 'yes', onlyDocument);

  // First visits: an empty cache, no worker, a renderer of its own.
  await PageBesideFloor('First visit, empty cache',
    () => cold.Visit(async (p) => { await Ready(p, site.url); return Times(p); }),
    () => cold.Visit(async (p) => { await Ready(p, floor.url); return Times(p); }));

  // Repeat visits served by the worker, beside the floor's, alternately.
  const floorPage = await floorBrowser.context.newPage();
  await Ready(floorPage, floor.url);
  await floorPage.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await PageBesideFloor('Repeat visit by the worker',
    async () => { await Ready(page, site.url); return Times(page); },
    async () => { await Ready(floorPage, floor.url); return Times(floorPage); });
} finally {
  await browser.close();
  await floorBrowser.close();
  await cold.close();
  await site.stop();
  await floor.stop();
  rmSync(work, { recursive: true, force: true });
}

console.log('\n== deployed web edition summary ==');
console.log(`${'figure'.padEnd(60)} ${'measured'.padStart(12)}   goal`);
for (const line of rows) console.log(line);
