// The web edition's engine in Node: emscripten's web loader with the module's
// bytes handed over (its own fetch of a file path fails under Node's global
// fetch), called as the page calls it: a JSON request written into its
// buffer, a JSON answer read back.
//
// For the tests' own bookkeeping the helpers below also take and give the
// choice controls as two bit masks, checked and enabled, bit i for the
// control texts.fields[i] names; the engine itself is only ever asked with
// the controls by name.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

// The name of a file of the built site by its plain name: engine.wasm is
// engine.<content hash>.wasm there, the hash as esbuild writes it.
export function SiteFileName(siteDir, plainName) {
  const dot = plainName.lastIndexOf('.');
  const hashed = new RegExp(`^${plainName.slice(0, dot)}\\.[A-Z2-7]{8}\\${plainName.slice(dot)}$`);
  const name = readdirSync(siteDir).find((file) => hashed.test(file));
  if (!name) throw new Error(`no ${plainName} in ${siteDir}`);
  return name;
}

// The actions of a rules request by the number the tests' tables use.
const kActions = ['rulesOnly', 'radioClick', 'packBoxChange'];

// The site's .wasm with emscripten's loader as the build wrote it, beside the
// site (build-web/web/parts): in the site, the loader is part of app.js.
export async function LoadSiteEngine(siteDir) {
  const loader = join(dirname(siteDir), 'parts', 'engine.js');
  const { default: LoadEngine } = await import(pathToFileURL(loader).href);
  const module = await LoadEngine({ wasmBinary: readFileSync(join(siteDir, SiteFileName(siteDir, 'engine.wasm'))) });
  const decoder = new TextDecoder('utf-16le');
  const encoder = new TextEncoder();
  // `call` is rules, result or address; the request an object, or its bytes.
  const call = (name, request) => {
    const bytes = request instanceof Uint8Array ? request : encoder.encode(JSON.stringify(request));
    module.HEAPU8.set(bytes, module._buyqv8_request(bytes.length));
    const pointer = module[`_buyqv8_${name}`]();
    return JSON.parse(decoder.decode(module.HEAPU8.subarray(pointer, pointer + 2 * module._buyqv8_answer_length())));
  };

  const { texts } = call('rules', { texts: true });
  const fields = texts.fields;
  const kEnabledScale = 2 ** fields.length;
  const Bit = (mask, i) => Math.floor(mask / 2 ** i) % 2 === 1;
  const Controls = (checked, enabled = 2 ** fields.length - 1) =>
    Object.fromEntries(fields.map((name, i) => [name, { checked: Bit(checked, i), enabled: Bit(enabled, i) }]));
  const Masks = (controls) => fields.reduce(([checked, enabled], name, i) =>
    [checked + (controls[name].checked ? 2 ** i : 0), enabled + (controls[name].enabled ? 2 ** i : 0)], [0, 0]);
  const [initialChecked, initialEnabled] = Masks(texts.initial);
  const Separator = (code) => (code ? String.fromCharCode(code) : '');
  const Rules = (checked, enabled, action, index) => call('rules', {
    controls: Controls(checked, enabled),
    ...(action ? { action: kActions[action] } : {}),
    ...(index >= 0 ? { control: fields[index] } : {}),
  });
  const isRadio = (name) => texts.groups.some((group) => group.radio && group.controls.includes(name));
  const Reading = ({ controls, dropped }) => {
    const [checked, enabled] = Masks(controls);
    return { checked, enabled, dropped };
  };

  return {
    module,
    call,
    texts: () => ({ ...texts, initialChecked, initialEnabled }),
    // The page's own texts and the installed app's are among the texts.
    pageTexts: () => texts,
    appTexts: () => texts,
    // The settled controls as checked + enabled * 2^(number of controls);
    // `action` an index of kActions, `index` the control's in fields.
    rules: (checked, enabled, action, index) => {
      const [settledChecked, settledEnabled] = Masks(Rules(checked, enabled, action, index).controls);
      return settledChecked + settledEnabled * kEnabledScale;
    },
    // Why each control of the controls settled by the rules is disabled, in
    // the order of fields, '' for an enabled one.
    reasons: (checked, enabled) => {
      const { controls } = Rules(checked, enabled, 0, -1);
      return fields.map((name) => controls[name].reason ?? '');
    },
    // All parts unless named.
    quotation: (checked, separator, parts = ['shown', 'lines', 'copy']) =>
      call('result', { controls: Controls(checked), separator: Separator(separator), quotation: parts }).quotation,
    comparison: (checked, separator, parts = ['shown', 'copy', 'withQuotation']) =>
      call('result', { controls: Controls(checked), separator: Separator(separator), comparison: parts }).comparison,
    // A query as text, or as its bytes: {checked, enabled, dropped}.
    readQuery: (query) => {
      if (typeof query === 'string') return Reading(call('address', { query }));
      // The bytes as they are inside the request's text.
      const escaped = [];
      for (const byte of query) {
        if (byte === 0x22 || byte === 0x5c) escaped.push(0x5c, byte);
        else if (byte < 0x20) escaped.push(...encoder.encode(`\\u${byte.toString(16).padStart(4, '0')}`));
        else escaped.push(byte);
      }
      return Reading(call('address', Uint8Array.from([...encoder.encode('{"query":"'), ...escaped,
                                                         ...encoder.encode('"}')])));
    },
    writeQuery: (checked) => call('address', { controls: Controls(checked) }).query,
    // What the rules say after a click on `name` that left the controls
    // `touched`, and the controls they settle, [checked, enabled].
    rulesAfterClick: ([checked, enabled], name) => {
      const { said, controls } = Rules(checked, enabled, isRadio(name) ? 1 : 2, fields.indexOf(name));
      return { said, settled: Masks(controls) };
    },
    calculatedSaid: (checked, separator) =>
      call('result', { controls: Controls(checked), separator: Separator(separator), said: true }).said,
  };
}

// The site and the native dump the test scripts name in the environment.
export function SiteDir() {
  const dir = process.env.BUYQV8_SITE_DIR;
  if (!dir) throw new Error('BUYQV8_SITE_DIR must name the built site (build-web/web/site)');
  return dir;
}
