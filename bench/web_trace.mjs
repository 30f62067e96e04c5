// Where a first visit's time goes, from Chromium's own trace: the site (or
// the floor page) through Debian's nginx with the shipped configuration
// (web/deploy/nginx.sh, brotli), each load in a new browser context with an
// empty cache, traced over the DevTools protocol from the navigation to the
// page's ready mark. It prints, as medians over the loads, when each file
// arrived, when each user timing mark and the first paint came, and what
// the page's main thread did between them (the trace's own event names,
// time inside each kind summed per gap), and writes the last load's trace
// for chrome://tracing or ui.perfetto.dev. It only measures.
//
//   node bench/web_trace.mjs [--floor] [--warm] [--no-samples] SITE_DIR [LOADS] [TRACE_FILE]
//
// With --floor, the floor page (bench/web_floor.mjs, with the site's service
// worker) is traced the same way instead of the site. With --warm, the loads
// are repeat visits in one page, served by the service worker its first,
// untraced visit installed. --no-samples leaves the sampling profiler out:
// in a renderer that is already running, its start takes the main thread
// for tens of ms in the middle of the load.
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { StartNginx } from '../tests/web/http.mjs';
import { LaunchColdBrowser } from './web_cold.mjs';
import { WriteFloor } from './web_floor.mjs';

const options = process.argv.slice(2).filter((arg) => arg.startsWith('--'));
const floor = options.includes('--floor');
const warm = options.includes('--warm');
const kProfiling = !options.includes('--no-samples');
const [siteDir, loadsArg, traceFile] = process.argv.slice(2).filter((arg) => !arg.startsWith('--'));
const kLoads = Number(loadsArg ?? 9);
const kBase = '/buyqv8/';
const kCategories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing', 'loading',
                     'v8', 'v8.execute', 'disabled-by-default-v8.compile', 'v8.wasm', 'blink', 'toplevel',
                     'disabled-by-default-devtools.timeline.frame', 'navigation', 'netlog',
                     'disabled-by-default-v8.cpu_profiler', 'fonts', 'disabled-by-default-fonts'];

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

// The trace of one load of `url` in `page`.
async function Traced(page, context, url) {
  const cdp = await context.newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.start', { traceConfig: { includedCategories: kProfiling ? kCategories : kCategories.filter((c) => !c.includes('cpu_profiler')) }, transferMode: 'ReportEvents' });
  await page.goto(url);
  await page.waitForSelector('html[data-ready]');
  // The paint after ready, so that the trace holds every frame up to it.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  await cdp.send('Tracing.end');
  await done;
  await cdp.detach();
  return events;
}

// Milestones (ms after the navigation started) and the main thread's
// complete events of one load.
function Analyse(events) {
  const names = (e) => e.ph === 'M' && e.name === 'thread_name';
  const main = events.filter((e) => names(e) && e.args.name === 'CrRendererMain');
  // The renderer whose main thread marked navigationStart for the page.
  const start = events.find((e) => e.name === 'navigationStart' && main.some((m) => m.pid === e.pid && m.tid === e.tid) &&
                             e.args?.data?.isLoadingMainFrame && e.args.data.documentLoaderURL?.startsWith('http'));
  const { pid, tid } = start;
  const t0 = start.ts;
  const at = (ts) => (ts - t0) / 1000;
  const marks = {};
  for (const e of events) {
    if (e.pid !== pid) continue;
    if ((e.cat.includes('blink.user_timing') && e.name.startsWith('buyqv8-')) || e.name === 'firstContentfulPaint' ||
        e.name === 'firstPaint' || e.name === 'domContentLoadedEventEnd' || e.name === 'MarkDOMContent') {
      marks[e.name] ??= at(e.ts);
    }
  }
  // Each file: its request sent, its response, its last byte (as the
  // renderer was told).
  const files = new Map();
  for (const e of events) {
    const data = e.args?.data;
    if (!data?.requestId) continue;
    const file = (url) => new URL(url).pathname.split('/').pop().replace(/\.[A-Z2-7]{8}(?=\.[a-z]+$)/, '') || 'index.html';
    if (e.name === 'ResourceSendRequest') files.set(data.requestId, { name: file(data.url), sent: at(e.ts) });
    const entry = files.get(data.requestId);
    if (!entry) continue;
    if (e.name === 'ResourceReceiveResponse') entry.response = at(e.ts);
    if (e.name === 'ResourceFinish') entry.finished = at(e.ts);
  }
  const mainEvents = events.filter((e) => e.pid === pid && e.tid === tid && e.ph === 'X' && e.dur !== undefined)
    .map((e) => ({ name: e.name, start: at(e.ts), end: at(e.ts + e.dur), dur: e.dur / 1000, cat: e.cat,
                   url: e.args?.data?.url ?? e.args?.data?.stackTrace?.[0]?.url ?? e.args?.fileName ?? '' }));
  // The sampling profiler's samples on that thread: [time, function].
  const samples = [];
  const nodes = new Map();
  let time = null;
  let profile = null;
  for (const e of events) {
    if (e.pid !== pid) continue;
    // The profile of the main thread; its chunks come from V8's own thread.
    if (e.name === 'Profile' && e.tid === tid) [time, profile] = [e.args.data.startTime, e.id];
    if (e.name !== 'ProfileChunk' || e.id !== profile || time === null) continue;
    const { cpuProfile, timeDeltas } = e.args.data;
    for (const node of cpuProfile?.nodes ?? []) {
      const { functionName, url } = node.callFrame;
      nodes.set(node.id, { name: functionName || '(anonymous)', file: url ? url.split('/').pop() : '' });
    }
    (cpuProfile?.samples ?? []).forEach((id, k) => {
      time += timeDeltas[k];
      const node = nodes.get(id) ?? { name: `#${id}`, file: '' };
      // The column the sample was taken at: in a minified script, the place
      // in its one line.
      samples.push([at(time), node.name, node.file, e.args.data.columns?.[k] ?? 0]);
    });
  }
  return { marks, files: [...files.values()], mainEvents, samples };
}

// Time inside each kind of event between two instants, only the outermost
// of nested events of the same name counted, leaves attributed to their
// own name: what the thread was doing, by the deepest named event.
function Breakdown(mainEvents, from, to) {
  const inside = mainEvents.filter((e) => e.end > from && e.start < to && e.dur > 0)
    .sort((a, b) => a.start - b.start || b.dur - a.dur);
  // Self time of each event within [from, to): its span less its children's.
  const self = new Map();
  const stack = [];
  const clip = (e) => Math.max(0, Math.min(e.end, to) - Math.max(e.start, from));
  for (const e of inside) {
    while (stack.length && stack[stack.length - 1].end <= e.start) stack.pop();
    const parent = stack[stack.length - 1];
    if (parent) self.set(parent, (self.get(parent) ?? clip(parent)) - clip(e));
    self.set(e, clip(e));
    stack.push(e);
  }
  const byName = new Map();
  let busy = 0;
  for (const [e, time] of self) {
    byName.set(e.name, (byName.get(e.name) ?? 0) + time);
    busy += time;
  }
  return { byName, busy, span: to - from };
}

// The floor beside a copy of the site's nginx configuration, as
// bench/web_deploy_bench.mjs serves it.
const work = mkdtempSync(join(tmpdir(), 'buyqv8-trace-'));
if (floor) {
  cpSync(join(siteDir, '../nginx'), join(work, 'nginx'), { recursive: true });
  WriteFloor(join(work, 'site'), readFileSync(join(siteDir, 'sw.js'), 'utf8'));
}
const site = await StartNginx(floor ? join(work, 'site') : siteDir, kBase);
const browser = await LaunchColdBrowser();
const loads = [];
let lastTrace = null;
try {
  const Keep = (events) => {
    lastTrace = events;
    loads.push(Analyse(events));
  };
  if (warm) {
    await browser.Visit(async (page, context) => {
      await page.goto(site.url);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      for (let i = 0; i < kLoads + 1; ++i) {
        const events = await Traced(page, context, site.url);
        if (i > 0) Keep(events);  // the first, the worker's own first start
      }
    });
  } else {
    for (let i = 0; i < kLoads + 1; ++i) {
      const events = await browser.Visit((page, context) => Traced(page, context, site.url));
      if (i > 0) Keep(events);  // the first, the browser's own first start
    }
  }
} finally {
  await browser.close();
  await site.stop();
  rmSync(work, { recursive: true, force: true });
}
if (traceFile) writeFileSync(traceFile, JSON.stringify({ traceEvents: lastTrace }));

const m = (values) => median(values.filter((v) => v !== undefined)).toFixed(1).padStart(6);
console.log(`== ${warm ? 'repeat visits by the service worker' : 'first visits, empty cache'}, through nginx: ` +
            `median of ${kLoads} traced loads, ms after navigationStart ==`);
const fileNames = [...new Set(loads.flatMap((l) => l.files.map((f) => f.name)))];
for (const name of fileNames) {
  const of = (key) => loads.map((l) => l.files.find((f) => f.name === name)?.[key]);
  console.log(`${name.padEnd(22)} sent ${m(of('sent'))}  response ${m(of('response'))}  finished ${m(of('finished'))}`);
}
const markNames = [...new Set(loads.flatMap((l) => Object.keys(l.marks)))]
  .sort((a, b) => median(loads.map((l) => l.marks[a] ?? 1e9)) - median(loads.map((l) => l.marks[b] ?? 1e9)));
for (const name of markNames) console.log(`${name.padEnd(28)} ${m(loads.map((l) => l.marks[name]))}`);

// The first rendering that painted: when it ran on the main thread, and its
// style, layout and paint; scripts whose files have arrived wait behind it.
const renderings = loads.map(({ mainEvents }) => {
  const paints = mainEvents.filter((e) => e.name === 'Paint');
  const update = mainEvents.find((e) => e.name === 'WebFrameWidgetImpl::UpdateLifecycle' &&
                                        paints.some((p) => p.start >= e.start && p.end <= e.end));
  if (!update) return null;
  const phase = (name) => mainEvents.filter((e) => e.name === name && e.start >= update.start && e.end <= update.end)
    .reduce((sum, e) => sum + e.dur, 0);
  return { start: update.start, dur: update.dur, style: phase('Blink.Style.UpdateTime'),
           layout: phase('Blink.Layout.UpdateTime'), paint: phase('Blink.Paint.UpdateTime') };
}).filter((r) => r);
if (renderings.length) {
  const r = (key) => median(renderings.map((x) => x[key])).toFixed(1);
  console.log(`first rendering that painted: at ${r('start')} for ${r('dur')} ms (style ${r('style')}, ` +
              `layout ${r('layout')}, paint ${r('paint')})`);
}

// The main thread between consecutive milestones: what it did, by event.
const milestones = [['navigationStart', () => 0],
  ...markNames.map((name) => [name, (l) => l.marks[name]])];
for (let k = 0; k + 1 < milestones.length; ++k) {
  const [fromName, from] = milestones[k];
  const [toName, to] = milestones[k + 1];
  const parts = loads.map((l) => Breakdown(l.mainEvents, from(l) ?? 0, to(l) ?? 0));
  const span = median(parts.map((p) => p.span));
  if (span < 0.5) continue;
  const kinds = [...new Set(parts.flatMap((p) => [...p.byName.keys()]))]
    .map((name) => [name, median(parts.map((p) => p.byName.get(name) ?? 0))])
    .filter(([, time]) => time >= 0.2).sort((a, b) => b[1] - a[1]);
  console.log(`\n-- ${fromName} -> ${toName}: ${span.toFixed(1)} ms, main thread busy ${median(parts.map((p) => p.busy)).toFixed(1)} ms`);
  for (const [name, time] of kinds) console.log(`   ${time.toFixed(1).padStart(6)}  ${name}`);
  // Where the sampling profiler found the thread, in samples (0.1 ms each).
  const places = new Map();
  for (const l of loads) {
    for (const [t, name, file, column] of l.samples) {
      if (t < (from(l) ?? 0) || t >= (to(l) ?? 0) || name === '(idle)') continue;
      const key = `${name}\0${file}\0${file ? column : ''}`;
      places.set(key, (places.get(key) ?? 0) + 1);
    }
  }
  const top = [...places].sort((a, b) => b[1] - a[1]).slice(0, 6).filter(([, count]) => count >= loads.length);
  if (top.length) console.log('   sampling profiler, samples per load (one every ~0.2 ms), by function and place:');
  for (const [key, count] of top) {
    const [name, file, column] = key.split('\0');
    const text = file && !file.endsWith('.wasm') && existsSync(join(siteDir, file)) ? readFileSync(join(siteDir, file), 'utf8') : '';
    const place = text ? ` at ${JSON.stringify(text.slice(Math.max(0, column - 30), Number(column) + 30))}` : '';
    console.log(`   ${(count / loads.length).toFixed(0).padStart(6)}  ${name} ${file}${place}`);
  }
}
