// Debian's Chromium, headless, driven by playwright-core, on the built site
// served by web/serve.mjs under a sub-path; shared by the browser test, the
// screenshots and the benchmark.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { Address, Serve } from '../../web/serve.mjs';

const require = createRequire(join(import.meta.dirname, '../../web/package.json'));
const { chromium } = require('playwright-core');
export const kAxeSource = require('fs').readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

export const kBasePath = '/buyqv8/';
export const kChromiumArgs = ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
                              '--disable-component-update', '--disable-sync', '--no-first-run'];

// The server and a browser with a fresh profile; close() ends both.
export async function StartBrowser(siteDir, contextOptions = {}) {
  const server = await Serve(siteDir, 0, kBasePath);
  const browser = await LaunchBrowser(Address(server, kBasePath), contextOptions);
  return {
    ...browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// A browser with a fresh profile for the site at `url`, however served.
export async function LaunchBrowser(url, contextOptions = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'buyqv8-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.BUYQV8_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: kChromiumArgs,
    viewport: { width: 1280, height: 800 },
    ...contextOptions,
  });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
  return {
    url,
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page at the site that records console errors, failed loads and every
// request that leaves the origin; ready once the rules have set the controls.
export async function OpenPage(browser, { width = 1280, height = 800 } = {}) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width, height });
  const origin = new URL(browser.url).origin;
  const problems = [];
  page.on('console', (message) => { if (message.type() === 'error') problems.push(`console: ${message.text()}`); });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('request', (request) => {
    if (new URL(request.url()).origin !== origin) problems.push(`request off the origin: ${request.url()}`);
  });
  page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
  page.on('response', (response) => { if (response.status() >= 400) problems.push(`${response.status()}: ${response.url()}`); });
  await page.goto(browser.url);
  await page.waitForSelector('html[data-ready]');
  return { page, problems };
}

// The controls as the engine's masks, [checked, enabled], for the controls
// named in `fields` (the engine's order).
export async function ControlMasks(page, fields) {
  return page.evaluate((names) => names.reduce(([checked, enabled], name, i) => {
    const input = document.getElementById(name);
    return [checked + (input.checked ? 2 ** i : 0), enabled + (input.disabled ? 0 : 2 ** i)];
  }, [0, 0]), fields);
}

// The result as shown: each item row's cells and part, each note.
export async function ShownResult(page) {
  return page.evaluate(() => ({
    rows: [...document.querySelectorAll('#items tbody tr')].map((row) => [...row.cells].map((cell) => cell.textContent)
      .concat(row.className)),
    notes: [...document.querySelectorAll('#notes p')].map((p) => p.textContent),
  }));
}

// The notes as shown, each with its hanging mark apart, as the engine gives
// them.
export async function ShownNotes(page) {
  return page.evaluate(() => [...document.querySelectorAll('#notes p')].map((p) => (p.className === 'hanging'
    ? { mark: p.firstChild.textContent, text: p.lastChild.textContent } : { text: p.textContent })));
}

// The engine's quotation as ShownResult reads it.
export function ExpectedShown(quotation) {
  return {
    rows: quotation.rows.filter(({ kind }) => kind !== 'blank').map(({ label, amount, kind }) => [label, amount, kind]),
    notes: quotation.shownNotes.map(({ mark = '', text }) => mark + text),
  };
}

// A random number generator in [0, 1) that gives the same walk on every run
// (mulberry32).
export function SeededRandom(seed) {
  return () => {
    seed = (seed + 0x6D2B79F5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
