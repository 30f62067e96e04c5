// The web edition's service worker (sw.js in the site): it keeps the files
// the page loads in a cache named after their content, so that the page opens
// and works without a network, and replaces them when a new version is
// deployed.
//
// The document is asked of the network first: online, every visit gets the
// version on the server, whose files carry other names; offline, it comes
// from the cache. Those files are taken from the cache, never asked again.

// kSite, the content hash of the stored files, their names relative to this
// script ("./" for the document) and the digests of those that keep their
// names, is the first line of sw.js: the build writes it there
// (web/finish_site.mjs), before this script minified.
/* global kSite */

const kCachePrefix = `buyqv8 ${self.registration.scope} `;
const kCacheName = kCachePrefix + kSite.version;
const kDocument = new URL('./', self.location).href;
const kStored = new Set(kSite.files.map((file) => new URL(file, self.location).href));

// The first 16 hex digits of a SHA-256, as the build names files.
const Hash = async (bytes) => [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))].slice(0, 8)
  .map((byte) => byte.toString(16).padStart(2, '0')).join('');

// A stored file as this version has it. The document and the manifest keep
// their names and are revalidated on every visit: the browser's cache holds
// the copy the visit that installs this worker has just loaded, which is
// taken without asking the server again when its digest is this version's;
// a copy of another version (an update found between visits) is not.
async function Fetched(file) {
  const digest = kSite.digests[file];
  if (digest) {
    const cached = await fetch(file, { cache: 'force-cache' });
    if (cached.ok && await Hash(await cached.clone().arrayBuffer()) === digest) return cached;
  }
  const response = await fetch(file);
  if (!response.ok) throw new TypeError(`${file}: ${response.status}`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(kSite.files.map(Fetched));
    const cache = await caches.open(kCacheName);
    await Promise.all(kSite.files.map((file, i) => cache.put(file, responses[i])));
    // The page loads all its files at its start and nothing later, so a page
    // of the old version loses nothing when this one takes over at once.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // The old version's cache goes before this worker is activated, so that
    // a page can tell from the caches whether it runs this version. Caches
    // of other scopes of the origin stay.
    for (const name of await caches.keys()) {
      if (name.startsWith(kCachePrefix) && name !== kCacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function Document(request) {
  try {
    return await fetch(request);
  } catch (error) {
    const stored = await caches.match(kDocument, { cacheName: kCacheName });
    if (stored) return stored;
    throw error;
  }
}

async function StoredFile(request) {
  const stored = await caches.match(request, { cacheName: kCacheName });
  return stored ?? fetch(request);
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  if (request.mode === 'navigate') {
    // The document under any query, as a link from elsewhere may add one.
    const url = new URL(request.url);
    url.search = '';
    if (url.href === kDocument || url.href === `${kDocument}index.html`) event.respondWith(Document(request));
  } else if (kStored.has(request.url)) {
    event.respondWith(StoredFile(request));
  }
});
