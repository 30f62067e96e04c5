// First visits for the web benchmarks: Debian's Chromium, headless, where
// each visit gets a browser context of its own, with an empty cache, no
// service worker yet (the page may register one), no stored data and a
// renderer process of its own, as a browser that never saw the site.
import { createRequire } from 'node:module';
import { join } from 'node:path';

import { kChromiumArgs } from '../tests/web/browser.mjs';

const require = createRequire(join(import.meta.dirname, '../web/package.json'));
const { chromium } = require('playwright-core');

export async function LaunchColdBrowser() {
  const browser = await chromium.launch({ executablePath: process.env.BUYQV8_CHROMIUM ?? '/usr/bin/chromium',
                                          headless: true, args: kChromiumArgs });
  return {
    // A page in a new context; `visit(page)` runs, then the context goes.
    async Visit(visit) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      try {
        return await visit(await context.newPage(), context);
      } finally {
        await context.close();
      }
    },
    close: () => browser.close(),
  };
}
