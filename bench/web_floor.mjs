// The floor the web benchmarks measure the page beside: the smallest page of
// the same shape, a document with one fieldset and one label, a style sheet
// and a module script that marks itself ready. With `worker` (the site's
// sw.js) it registers that service worker too, keeping its three files.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export function WriteFloor(dir, worker = null) {
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'index.html'), '<!doctype html><html lang="ja"><head><meta charset="utf-8"><title>floor</title>' +
    '<link rel="stylesheet" href="style.css"><script type="module" src="app.js"></script></head><body>' +
    '<fieldset><legend>製品</legend><label><input type="radio" name="product" checked>Vantrel</label></fieldset>' +
    '</body></html>');
  writeFileSync(join(dir, 'style.css'), 'fieldset { margin: 0; }');
  writeFileSync(join(dir, 'app.js'), "document.documentElement.dataset.ready = 'true';\nperformance.mark('buyqv8-ready');\n" +
    (worker ? "navigator.serviceWorker.register('sw.js');\n" : ''));
  if (worker) {
    writeFileSync(join(dir, 'sw.js'), worker.replace(/^const kSite = .*;$/m,
      `const kSite = ${JSON.stringify({ version: 'floor', files: ['./', 'app.js', 'style.css'], digests: {} })};`));
  }
}
