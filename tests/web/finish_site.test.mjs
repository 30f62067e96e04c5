// The build's last step (web/finish_site.mjs) over the build's parts, with
// index.html as the build writes it today and as the page generator writes
// it from a template of another shape: every file a page or script names is
// in the finished site under the hashed name esbuild gave it, the policy
// comes before anything it governs, and a second run changes nothing.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, test } from 'node:test';

import { FinishSite } from '../../web/finish_site.mjs';
import { kMetaPolicy } from '../../web/site_headers.mjs';
import { SiteDir } from './engine.mjs';

const parts = join(dirname(SiteDir()), 'parts');
const pageGenerator = join(dirname(SiteDir()), 'host', 'page_generator');
const work = mkdtempSync(join(tmpdir(), 'buyqv8-finish-'));
after(() => rmSync(work, { recursive: true, force: true }));

// Each shape is index.html as built, or a template the page generator
// writes index.html from (without the form).
const kShapes = [
  ['index.html as built', { page: readFileSync(join(parts, 'index.html'), 'utf8') }],
  ['one line, single quotes and bare values, no character set, ./ paths, the names in running text',
   { template: '<!doctype html><html lang=ja><head>' +
     '<meta http-equiv="Content-Security-Policy" content="{{site:policy}}"><link rel="manifest" href="manifest.webmanifest">' +
     '<meta name="theme-color" content="{{themeColor:light}}" media="(prefers-color-scheme: light)">' +
     '<meta name="theme-color" content="{{themeColor:dark}}" media="(prefers-color-scheme: dark)">' +
     "<title></title><link rel=icon href={{site:icon.svg}}><link rel='stylesheet' href='{{site:style.css}}'>" +
     "<link rel=preload href='{{site:engine.wasm}}' as=fetch crossorigin><script type=module src='./{{site:app.js}}'></script>" +
     '</head><body><!-- app.js, "engine.js", {{site:engine.js}} -->\n<p>app.js and engine.wasm fill this in</p></body></html>' }],
];

// The parts with index.html of the shape `shape`, in `dir`.
function Parts(dir, shape) {
  cpSync(parts, join(dir, 'parts'), { recursive: true });
  const page = join(dir, 'parts', 'index.html');
  if (shape.page !== undefined) {
    writeFileSync(page, shape.page);
  } else {
    writeFileSync(join(dir, 'template.html'), shape.template);
    execFileSync(pageGenerator, ['--no-form', join(dir, 'template.html'), page]);
  }
  return join(dir, 'parts');
}

// Each href and src of the page.
const Named = (html) => [...html.matchAll(/\s(?:href|src)=["']?([^"'\s>]+)/g)].map((match) => match[1]);

for (const [shape, source] of kShapes) test(`the finished site from ${shape}`, async () => {
  const dir = join(work, String(kShapes.findIndex(([name]) => name === shape)));
  Parts(dir, source);
  const html = source.page ?? source.template;
  const site = join(dir, 'site');
  const { renames } = await FinishSite(join(dir, 'parts'), site, join(dir, 'nginx'));
  const files = new Set(readdirSync(site));
  const page = readFileSync(join(site, 'index.html'), 'utf8');

  // Each file the page names is there, under its hashed name where it has one.
  for (const name of Named(page)) {
    const file = name.replace(/^\.\//, '');
    assert.ok(files.has(file), `${shape}: ${name}`);
    assert.ok(![...renames.keys()].includes(file), `${shape}: ${name} keeps its plain name`);
  }
  for (const plain of ['style.css', 'app.js', 'engine.wasm', 'icon.svg']) {
    assert.ok(Named(page).some((name) => name.endsWith(renames.get(plain))), `${shape}: ${plain}`);
    assert.ok(!files.has(plain), `${shape}: ${plain} in the site`);
  }
  // The template's comments are left out, slots in them too; names in
  // running text stay.
  assert.doesNotMatch(page, /<!--|-->/, shape);
  if (html.includes('fill this in')) assert.match(page, /<body><p>app\.js and engine\.wasm fill this in/);
  // The script holds the engine's loader, which names its .wasm, in either
  // quotes; the loader is no file of its own.
  const Names = (file, named) => new RegExp(`(["'])(\\./)?${renames.get(named).replaceAll('.', '\\.')}\\1`)
    .test(readFileSync(join(site, renames.get(file)), 'utf8'));
  assert.ok(Names('app.js', 'engine.wasm'));
  assert.ok(![...files].some((name) => name.startsWith('engine.') && name.includes('.js')), shape);

  // The policy before any element it governs, without frame-ancestors.
  const policy = page.indexOf(`<meta http-equiv="Content-Security-Policy" content="${kMetaPolicy}">`);
  assert.ok(policy > 0, shape);
  assert.ok(policy < page.search(/<(link|script|style)\b/), shape);
  assert.doesNotMatch(kMetaPolicy, /frame-ancestors/);
  assert.match(page, /<link rel="manifest" href="manifest\.webmanifest">/);
  for (const scheme of ['light', 'dark']) {
    assert.match(page, new RegExp(`<meta name="theme-color" content="#[0-9a-f]{6}" media="\\(prefers-color-scheme: ${scheme}\\)">`));
  }

  // What the worker keeps: every file of the site on disk but its own and
  // the compressed ones, the installed app's icons too; and the digests of
  // those that keep their names.
  const { files: stored, digests } = JSON.parse(/^const kSite = (.*);$/m.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1]);
  const expected = [...files].filter((name) => !/\.(gz|br)$/.test(name) && name !== 'sw.js')
    .map((name) => (name === 'index.html' ? './' : name));
  assert.deepEqual([...stored].sort(), expected.sort());
  const Digest = (name) => createHash('sha256').update(readFileSync(join(site, name))).digest('hex').slice(0, 16);
  assert.deepEqual(digests, { './': Digest('index.html'), 'manifest.webmanifest': Digest('manifest.webmanifest') });
  for (const icon of ['icon-192.png', 'icon-512.png']) assert.ok(files.has(renames.get(icon)), icon);

  // A second run over the same parts writes nothing and removes what an
  // earlier build left.
  const times = new Map([...files].map((name) => [name, statSync(join(site, name)).mtimeMs]));
  writeFileSync(join(site, 'app.0123456789abcdef.js'), 'an earlier build\n');
  await FinishSite(join(dir, 'parts'), site, join(dir, 'nginx'));
  assert.deepEqual(new Set(readdirSync(site)), files);
  for (const [name, time] of times) assert.equal(statSync(join(site, name)).mtimeMs, time, name);
  assert.ok(existsSync(join(dir, 'nginx', 'buyqv8.conf')));
});

test('a page that still preloads the loader, which is in app.js, is refused', async () => {
  const dir = join(work, 'loader-preloaded');
  Parts(dir, { page: kShapes[0][1].page.replace('</head>', '<link rel="modulepreload" href="{{site:engine.js}}">\n</head>') });
  await assert.rejects(FinishSite(join(dir, 'parts'), join(dir, 'site'), join(dir, 'nginx')), /names engine\.js, which is in app\.js/);
});

test('a page that names a file the site lacks, or lacks the policy or a file it must name, is refused', async () => {
  const page = kShapes[0][1].page;
  for (const [name, changed, refusal] of [
    ['unknown', page.replace('</head>', '<link rel="prefetch" href="{{site:other.js}}">\n</head>'), /names other\.js, which the site does not have/],
    ['no policy', page.replace('{{site:policy}}', ''), /does not name policy/],
    ['no style sheet', page.replace('{{site:style.css}}', 'style.css'), /does not name style\.css/],
    ['unclosed', page.replace('{{site:app.js}}', '{{site:app.js'), /unclosed/],
  ]) {
    assert.ok(changed !== page, name);
    const dir = join(work, `refused-${name.replaceAll(' ', '-')}`);
    Parts(dir, { page: changed });
    await assert.rejects(FinishSite(join(dir, 'parts'), join(dir, 'site'), join(dir, 'nginx')), refusal, name);
  }
});
