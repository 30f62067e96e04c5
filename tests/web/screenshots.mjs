// Screenshots of the web edition after the typical use (Korvane, Dravon new,
// 計算実行): 1280 × 800, 390 × 844 (full page), 1280 × 800 at device scale
// 2, dark, and the printed page as PDF (look at it with pdftoppm). Then the
// page as it is first painted, before its engine arrives; with the engine
// blocked; 390 px wide at 200 % text (full page); a result left out of
// date by a change (Lumetra); the typical use without a network after one
// visit; and the edition comparison of the typical choice with both packs
// as upgrades, at 1280 × 800 as the page scrolls to it and 390 px wide (the
// comparison alone), and printed with the quotation as PDF.
//   BUYQV8_SITE_DIR=build-web/web/site node tests/web/screenshots.mjs OUT_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { OpenPage, StartBrowser } from './browser.mjs';
import { SiteDir, SiteFileName } from './engine.mjs';

const out = process.argv[2] ?? 'web-shots';
mkdirSync(out, { recursive: true });
const shots = [
  ['wide-1280x800.png', { width: 1280, height: 800 }, {}],
  ['phone-390x844.png', { width: 390, height: 844 }, { fullPage: true }],
  ['wide-1280x800-scale2.png', { width: 1280, height: 800 }, {}, { deviceScaleFactor: 2 }],
  ['wide-dark.png', { width: 1280, height: 800 }, {}, { colorScheme: 'dark' }],
];
for (const [name, size, shotOptions, contextOptions = {}] of shots) {
  const browser = await StartBrowser(SiteDir(), { locale: 'ja-JP', ...contextOptions });
  try {
    const { page, problems } = await OpenPage(browser, size);
    await page.locator('label[for="rbKorvane"]').click();
    await page.locator('label[for="chbDravonNew"]').click();
    await page.locator('#Button1').click();
    if (!shotOptions.fullPage) await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: join(out, name), ...shotOptions });
    if (name.startsWith('wide-1280x800.')) writeFileSync(join(out, 'print.pdf'), await page.pdf({ preferCSSPageSize: true }));
    if (problems.length) console.error(problems.join('\n'));
  } finally {
    await browser.close();
  }
}
// The engine held back, or blocked; with the typical use, or with text at
// 200 % and the longest quotation, or with a change after 計算実行, or
// offline.
const moments = [
  ['first-paint-1280x800.png', { width: 1280, height: 800 }, 'hold'],
  ['engine-blocked-1280x800.png', { width: 1280, height: 800 }, 'block'],
  ['phone-390x844-text200.png', { width: 390, height: 844 }, 'large'],
  ['stale-1280x800.png', { width: 1280, height: 800 }, 'stale'],
  ['offline-1280x800.png', { width: 1280, height: 800 }, 'offline'],
  ['comparison-1280x800.png', { width: 1280, height: 800 }, 'compare'],
  ['comparison-390x844.png', { width: 390, height: 844 }, 'compare'],
];
for (const [name, size, moment] of moments) {
  const browser = await StartBrowser(SiteDir(), { locale: 'ja-JP' });
  try {
    const page = await browser.context.newPage();
    await page.setViewportSize(size);
    const wasm = `**/${SiteFileName(SiteDir(), 'engine.wasm')}`;
    if (moment === 'hold') await page.route(wasm, () => {});
    if (moment === 'block') await page.route(wasm, (route) => route.abort());
    await page.goto(browser.url, { waitUntil: 'domcontentloaded' });
    if (moment === 'offline') {
      // Once the service worker keeps the site, without a network.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await browser.context.setOffline(true);
      await page.reload();
      await page.waitForSelector('html[data-ready]');
      for (const control of ['rbKorvane', 'chbDravonNew']) await page.locator(`label[for="${control}"]`).click();
      await page.locator('#Button1').click();
    }
    if (moment === 'hold') await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    if (moment === 'block') await page.locator('#engineFailed').waitFor();
    if (moment === 'compare') {
      await page.waitForSelector('html[data-ready]');
      for (const control of ['rbKorvane', 'chbAerolisUpg', 'chbDravonUpg']) await page.locator(`label[for="${control}"]`).click();
      await page.locator('#Button1').click();
      await page.locator('#compareButton').click();
      if (size.width >= 1280) {
        writeFileSync(join(out, 'print-comparison.pdf'), await page.pdf({ preferCSSPageSize: true }));
      } else {
        await page.locator('#comparison').screenshot({ path: join(out, name) });
        continue;
      }
    }
    if (moment === 'large' || moment === 'stale') {
      await page.waitForSelector('html[data-ready]');
      if (moment === 'large') await page.evaluate(() => { document.documentElement.style.fontSize = '200%'; });
      const clicks = moment === 'large' ? ['rbKorvane', 'chbAerolisUpg', 'chbDravonUpg'] : ['rbKorvane', 'chbDravonNew'];
      for (const control of clicks) await page.locator(`label[for="${control}"]`).click();
      await page.locator('#Button1').click();
      if (moment === 'stale') await page.locator('label[for="rbLumetra"]').click();
      await page.evaluate(() => window.scrollTo(0, 0));
    }
    await page.screenshot({ path: join(out, name), fullPage: moment === 'large' });
  } finally {
    await browser.close();
  }
}
console.log(`saved in ${out}`);
