// What a server sends with the site's files, written once: web/serve.mjs
// sends it, web/finish_site.mjs writes it into the nginx configuration, and
// the policy without frame-ancestors into a <meta> of index.html for servers
// that send none.

// The content type of each kind of file the site has (the .wasm as
// application/wasm, the type a streaming compile asks of it).
export const kContentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
};

// The page's Content-Security-Policy. The page loads only its own files: module scripts, a style sheet, the
// engine's .wasm (compiled, hence 'wasm-unsafe-eval', and fetched), its icon,
// its manifest and its service worker (a worker falls back to script-src).
export const kPolicyDirectives = [
  "default-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self'",
  "img-src 'self'",
  "connect-src 'self'",
  "manifest-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
  "frame-ancestors 'none'",
];

export const kContentSecurityPolicy = kPolicyDirectives.join('; ');

// A policy delivered in a <meta> element cannot say who may frame the page:
// browsers ignore frame-ancestors there (Chromium with a console error), so
// only a server's header refuses framing.
export const kMetaPolicy = kPolicyDirectives.filter((d) => !d.startsWith('frame-ancestors ')).join('; ');

// Every response of the site, error pages too.
export const kSecurityHeaders = {
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
};

// The policy governs only what a browser runs as a document or a worker, so
// it goes with those alone: the page, the service worker, an SVG opened on
// its own, and a server's error pages. A style sheet, a module script, the
// .wasm, a PNG or the manifest has no use for it.
export const kPolicyHeaders = { 'Content-Security-Policy': kContentSecurityPolicy };
export const kServiceWorkerFile = 'sw.js';
export const TakesPolicy = (name) => name === kServiceWorkerFile || /\.(html|svg)$/.test(name);

// Every header of the site for the file `name` of the site.
export const HeadersFor = (name) => (TakesPolicy(name) ? { ...kPolicyHeaders, ...kSecurityHeaders } : kSecurityHeaders);
