// The web edition's engine in Node: emscripten's web loader with the module's
// bytes handed over (its own fetch of a file path fails under Node's global
// fetch), and its JSON answers decoded as the page does.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

// The name of a file of the built site by its plain name: engine.wasm is
// engine.<content hash>.wasm there.
export function SiteFileName(siteDir, plainName) {
  const dot = plainName.lastIndexOf('.');
  const hashed = new RegExp(`^${plainName.slice(0, dot)}\\.[0-9a-f]{16}\\${plainName.slice(dot)}$`);
  const name = readdirSync(siteDir).find((file) => hashed.test(file));
  if (!name) throw new Error(`no ${plainName} in ${siteDir}`);
  return name;
}

// The site's .wasm with emscripten's loader as the build wrote it, beside the
// site (build-web/web/parts): in the site, the loader is part of app.js.
export async function LoadSiteEngine(siteDir) {
  const loader = join(dirname(siteDir), 'parts', 'engine.js');
  const { default: LoadEngine } = await import(pathToFileURL(loader).href);
  const module = await LoadEngine({ wasmBinary: readFileSync(join(siteDir, SiteFileName(siteDir, 'engine.wasm'))) });
  const decoder = new TextDecoder('utf-16le');
  const answer = (pointer) =>
    decoder.decode(module.HEAPU8.subarray(pointer, pointer + 2 * module._buyqv8_answer_length()));
  return {
    module,
    texts: () => JSON.parse(answer(module._buyqv8_texts())),
    appTexts: () => JSON.parse(answer(module._buyqv8_app_texts())),
    rules: (checked, enabled, action, index) => module._buyqv8_rules(checked, enabled, action, index),
    reasons: (checked, enabled) => JSON.parse(answer(module._buyqv8_reasons(checked, enabled))),
    // All parts: shown (1), the engine's lines (2), the clipboard's (4).
    quotation: (checked, separator, parts = 7) =>
      JSON.parse(answer(module._buyqv8_quotation(checked, separator, parts))),
    // All parts: the table (1), its copy (4), with the quotation's copy (8).
    comparison: (checked, separator, parts = 13) =>
      JSON.parse(answer(module._buyqv8_comparison(checked, separator, parts))),
    // The page's own texts, its address and what it says.
    pageTexts: () => JSON.parse(answer(module._buyqv8_page_texts())),
    // A query as text, or as its bytes.
    readQuery: (query) => {
      const bytes = typeof query === 'string' ? new TextEncoder().encode(query) : query;
      module.HEAPU8.set(bytes, module._buyqv8_query_buffer(bytes.length));
      return JSON.parse(answer(module._buyqv8_read_query()));
    },
    writeQuery: (checked) => answer(module._buyqv8_write_query(checked)),
    rulesSaid: (touched, settled) => answer(module._buyqv8_rules_said(...touched, ...settled)),
    calculatedSaid: (checked, separator) => answer(module._buyqv8_calculated_said(checked, separator)),
  };
}

// The site and the native dump the test scripts name in the environment.
export function SiteDir() {
  const dir = process.env.BUYQV8_SITE_DIR;
  if (!dir) throw new Error('BUYQV8_SITE_DIR must name the built site (build-web/web/site)');
  return dir;
}
