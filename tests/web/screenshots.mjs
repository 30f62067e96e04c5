// Screenshots of the web edition after the typical use (Korvane, Dravon new,
// 計算実行): 1280 × 800, 390 × 844 (full page), 1280 × 800 at device scale
// 2, dark, and the printed page as PDF (look at it with pdftoppm).
//   BUYQV8_SITE_DIR=build-web/web/site node tests/web/screenshots.mjs OUT_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { OpenPage, StartBrowser } from './browser.mjs';
import { SiteDir } from './engine.mjs';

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
console.log(`saved in ${out}`);
