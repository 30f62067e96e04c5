// The page's Content-Security-Policy and the other security headers, written
// once: web/serve.mjs sends them, web/finish_site.mjs writes them into the
// nginx configuration, and the policy without frame-ancestors into a <meta>
// of index.html for servers that send none.
//
// The page loads only its own files: module scripts, a style sheet, the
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
  'Content-Security-Policy': kContentSecurityPolicy,
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
};
