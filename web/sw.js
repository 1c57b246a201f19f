// The web app's service worker. It keeps every file of the page in a cache named by a hash
// of their contents, which the build writes here, and answers the page's own requests from it,
// so the game starts and plays offline after one visit. A new build is a new cache: the
// browser installs its worker in the background, and the worker takes over at the next
// launch, when no page of the old build is open. The old cache goes once a page of the new
// build has started. The game's progress lives in IndexedDB, which no worker touches.
const scope = new URL("./", self.location).pathname;
// Caches are shared by the whole site; an app in another folder keeps caches of its own.
const cachePrefix = `poprush ${scope} `;
const cacheName = cachePrefix + "@CACHE_HASH@";
const precached = [@PRECACHE@];
const precachedPaths = new Set(precached.map((file) => new URL(file, self.location).pathname));
// The app's own page: its folder and index.html, with any query.
const pagePaths = [scope, `${scope}index.html`];

// Each file is asked of the server, never taken from the browser's HTTP cache on its own word:
// that may hold an older page or an error. (The server answers "not modified" for the files
// that the page has just loaded, so a first visit downloads nothing twice.) A file that cannot
// be had fails the install, and the browser tries again at the next launch; a failed install
// leaves no cache behind.
self.addEventListener("install", (event) => {
  event.waitUntil(
    fill().catch(async (error) => {
      await caches.delete(cacheName);
      throw error;
    }),
  );
});

async function fill() {
  const cache = await caches.open(cacheName);
  await cache.addAll(precached.map((file) => new Request(file, { cache: "no-cache" })));
  const missing = [];
  for (const file of await filesThePageLoads(cache)) {
    if (!(await cache.match(file))) {
      missing.push(file);
    }
  }
  if (missing.length > 0) {
    throw new Error(`the page loads files that are not kept: ${missing.join(", ")}`);
  }
}

// What the cached page's scripts, pictures and links name (a phone fetches the
// apple-touch-icon only to install the app, online).
async function filesThePageLoads(cache) {
  const page = await (await cache.match("./")).text();
  const names = [];
  for (const [, tag, attributes] of page.matchAll(/<(link|script|img)\b([^>]*)>/g)) {
    if (tag === "link" && /\srel="apple-touch-icon"/.test(attributes)) {
      continue;
    }
    for (const [, name] of attributes.matchAll(/\s(?:href|src|data-[\w-]+)="([^":?#]+\.\w+)"/g)) {
      names.push(new URL(name, self.location).href);
    }
  }
  return names;
}

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("message", (event) => {
  if (event.data?.started) {
    event.waitUntil(dropEarlierBuilds(event.data.started));
  }
});

// Once a page that loaded its program from this build's cache has started, the caches of
// earlier builds of this folder go, and those of the builds that named their caches
// "poprush-HASH", before caches were named by folder.
async function dropEarlierBuilds(program) {
  const cache = await caches.open(cacheName);
  if (!(await cache.match(program))) {
    return;
  }
  const earlier = (name) =>
    name !== cacheName && (name.startsWith(cachePrefix) || /^poprush-[0-9a-f]{16}$/.test(name));
  const names = (await caches.keys()).filter(earlier);
  await Promise.all(names.map((name) => caches.delete(name)));
}

// The app's page and its files come from the cache; anything else goes to the network
// untouched.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  const navigating = request.mode === "navigate";
  const ours = navigating ? pagePaths.includes(url.pathname) : precachedPaths.has(url.pathname);
  if (request.method !== "GET" || url.origin !== self.location.origin || !ours) {
    return;
  }
  event.respondWith(
    caches
      .open(cacheName)
      .then((cache) => cache.match(navigating ? "./" : url.pathname, { ignoreSearch: true }))
      .then((cached) => cached ?? fetch(request)),
  );
});
