// The web app's service worker. It keeps every file of the page in a cache named by a hash
// of their contents, which the build writes here, and answers the page's requests from it,
// so the game starts and plays offline after one visit. A new build is a new cache: the
// browser installs its worker in the background, and the worker takes over at the next
// launch, when no page of the old build is open, and removes the old cache. The game's
// progress lives in IndexedDB, which no worker touches.
const cacheName = "poprush-@CACHE_HASH@";
const precached = [@PRECACHE@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(precached)));
});

self.addEventListener("activate", (event) => {
  const old = (name) => name.startsWith("poprush-") && name !== cacheName;
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The page's own files come from the cache; any page of the app's folder is the app's page.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  const key = request.mode === "navigate" ? "./" : request;
  event.respondWith(
    caches
      .open(cacheName)
      .then((cache) => cache.match(key, { ignoreSearch: true }))
      .then((cached) => cached ?? fetch(request)),
  );
});
