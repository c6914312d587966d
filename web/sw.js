// Keeps the game playable offline once it has loaded.
//
// Every file is fetched from the network first and the copy in the cache refreshed with it, so a
// new build of the game is picked up at the next load that has a connection (the browser's own
// cache revalidates cheaply, so an unchanged file costs little). Without a connection, or when the
// server is too slow to answer at all, the cached copy serves. Bump CACHE_VERSION when the list
// of files changes: the new worker fills its own cache and removes the older ones.
'use strict';

const CACHE_VERSION = 'v1';
const CACHE_PREFIX = 'snake-arena-';
const CACHE_NAME = CACHE_PREFIX + CACHE_VERSION;

// How long a reachable server may take to start answering before a cached copy is used.
const NETWORK_PATIENCE_MS = 6000;

// The page itself is cached as index.html, whatever address opened it (see cacheKeyFor).
const PAGE_FILES = [
  'index.html',
  'style.css',
  'boot.js',
  'manifest.webmanifest',
  'icons/icon.svg',
  'icons/icon-192.png',
  'icons/icon-512.png',
  'icons/icon-maskable-512.png',
];
const GAME_FILES = ['game.js', 'game.wasm', 'game.data'];

const scopeUrl = new URL(self.registration.scope);
const cachedPaths = new Set([...PAGE_FILES, ...GAME_FILES].map((f) => new URL(f, scopeUrl).pathname));

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE_NAME);
    // Straight from the server, not from the browser's cache, so the copies belong together.
    await cache.addAll([...PAGE_FILES, ...GAME_FILES].map((f) => new Request(f, {cache: 'reload'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names
        .filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE_NAME)
        .map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

// A page opened with parameters (?match=0) is the same page: one cached copy serves them all.
function cacheKeyFor(request) {
  const url = new URL(request.url);
  if (request.mode === 'navigate') return new URL('index.html', scopeUrl).href;
  url.search = '';
  url.hash = '';
  return url.href;
}

function isOurs(request) {
  if (request.method !== 'GET') return false;
  const url = new URL(request.url);
  if (url.origin !== scopeUrl.origin) return false;
  return request.mode === 'navigate' || cachedPaths.has(url.pathname);
}

function delay(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function networkFirst(event) {
  const {request} = event;
  const key = cacheKeyFor(request);
  const cache = await caches.open(CACHE_NAME);
  const network = fetch(request).then((response) => {
    if (response.ok && response.status === 200) {
      event.waitUntil(cache.put(key, response.clone()).catch(() => {}));
    }
    return response;
  });
  network.catch(() => {});  // answered below; this only keeps a late failure quiet
  // A server that takes too long yields to the cached copy; with no copy, keep waiting for it.
  const patience = delay(NETWORK_PATIENCE_MS).then(() => cache.match(key)).then((cached) => cached || network);
  try {
    return await Promise.race([network, patience]);
  } catch (networkError) {
    const cached = await cache.match(key);
    if (cached) return cached;
    throw networkError;
  }
}

self.addEventListener('fetch', (event) => {
  if (!isOurs(event.request)) return;
  event.respondWith(networkFirst(event));
});
