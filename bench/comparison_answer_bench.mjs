// The engine's edition comparison as the page asks for it when it shows the
// table (its "shown" part), with its JSON parsed, in Node: the median of 21
// rounds of 1,000 calls for Korvane, QV7～QV3 ユーザ, Corvalo joined with
// both packs as upgrades.
//   BUYQV8_SITE_DIR=build-web/web/site node bench/comparison_answer_bench.mjs
import { LoadSiteEngine, SiteDir } from '../tests/web/engine.mjs';

const engine = await LoadSiteEngine(SiteDir());
const { fields } = engine.texts();
const checked = ['rbKorvane', 'rbCorvalo', 'rbQV7', 'rbWithSubScription', 'chbAerolisUpg', 'chbDravonUpg']
  .reduce((mask, name) => mask | (1 << fields.indexOf(name)), 0) >>> 0;
const kComma = ','.charCodeAt(0);
const rounds = [];
for (let r = 0; r < 21; ++r) {
  const start = performance.now();
  for (let i = 0; i < 1000; ++i) engine.comparison(checked, kComma, ['shown']);
  rounds.push(performance.now() - start);  // ms per 1,000 = µs per call
}
rounds.sort((a, b) => a - b);
console.log(`the comparison with its JSON: ${rounds[10].toFixed(1)} µs (median of 21 rounds of 1,000)`);
