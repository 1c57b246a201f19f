// The page as an installed app, in Chromium with a profile folder kept between launches as a
// person's browser keeps one: installable, playable offline after one visit with every file
// it loads in its worker's cache, with the progress of earlier builds kept; and served by
// nginx with the shipped configuration.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import http from "node:http";
import path from "node:path";
import { before, test } from "node:test";

import {
  desktopBotRun,
  desktopMenusAgain,
  levelFrames,
  pageSteps,
  playAndCompare,
} from "./bot-run.mjs";
import { controlled } from "./builds.mjs";
import {
  dataFiles,
  gameRuns,
  launchProfile,
  openGame,
  replay,
  root,
  scratchFolder,
  servePage,
  webDir,
} from "./harness.mjs";

let scratch;
let desktop; // the bot's run: { shots, data, taps }
let again; // the bot's taps through the menus with the level finished

before(async () => {
  scratch = await scratchFolder("app");
  desktop = await desktopBotRun(scratch);
  again = await desktopMenusAgain(scratch, desktop);
});

/// The bot's level played on `page` (started with --page-steps), its result in the
/// browser's storage.
async function playTheLevel(page) {
  await replay(page, { steps: desktop.taps, frames: levelFrames });
  await page.waitForFunction(() => !Module.storage.saving && Module.storage.saved > 0);
}

test("Chromium finds the app installable, its manifest with icons of 192 and 512 pixels", async () => {
  const server = await servePage();
  const context = await launchProfile(path.join(scratch, "profile-install"));
  try {
    const page = await openGame(null, server.url, { context });
    await controlled(page);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const { errors, data } = await cdp.send("Page.getAppManifest");
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, "fullscreen");
    assert.deepEqual(manifest.display_override, ["fullscreen", "standalone"]);
    const sizes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`);
    assert.deepEqual(sizes, ["192x192 any", "512x512 any", "512x512 maskable"]);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await server.close();
  }
});

/// In `page`: the addresses of the page and of every file it loaded from its own site.
function loadedFiles() {
  const names = [location.href, ...performance.getEntriesByType("resource").map((e) => e.name)];
  return names.filter((name) => new URL(name).origin === location.origin);
}

/// In `page`: the addresses kept in the caches of its site.
async function keptFiles() {
  const kept = [];
  for (const name of await caches.keys()) {
    const requests = await (await caches.open(name)).keys();
    kept.push(...requests.map((request) => request.url));
  }
  return kept;
}

test("after one visit the game starts, reaches a level and shows its stars with the server gone", async () => {
  const server = await servePage();
  const context = await launchProfile(path.join(scratch, "profile-offline"));
  try {
    const page = await openGame(null, server.url, { context, args: pageSteps });
    await playTheLevel(page);
    await controlled(page);
    const kept = await page.evaluate(keptFiles);
    for (const file of await page.evaluate(loadedFiles)) {
      assert.ok(kept.includes(file), `${file} is in the worker's cache`);
    }
    // Offline with the browser's own cache off, every file comes from the worker's.
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    await server.stop();
    await page.reload();
    await gameRuns(page);
    // The menus show the finished level as the desktop shows it, up to the next board.
    const matched = await playAndCompare(page, again);
    assert.ok(matched.length >= again.frames / 60 - 1, "every checkpoint was compared");
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await server.close();
  }
});

// The browser build before the app kept its progress the same way: Emscripten's IndexedDB
// file system mounted at /data, one record per file. Those records, written here as that
// build wrote them, are what the app's first launch must find.
test("the progress that the page stored before it was an app is there in the app", async () => {
  const server = await servePage();
  const context = await launchProfile(path.join(scratch, "profile-earlier"));
  try {
    const stored = {};
    for (const name of await fs.readdir(desktop.data)) {
      stored[name] = await fs.readFile(path.join(desktop.data, name), "utf8");
    }
    const blank = await context.newPage();
    await blank.goto(`${server.url}manifest.webmanifest`);
    await blank.evaluate(async (files) => {
      const open = indexedDB.open("/data", 21);
      open.onupgradeneeded = () => {
        open.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp");
      };
      const db = await new Promise((resolve) => (open.onsuccess = () => resolve(open.result)));
      const store = db.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
      store.put({ timestamp: new Date(), mode: 0o40777 }, "/data");
      for (const [name, text] of Object.entries(files)) {
        const contents = new TextEncoder().encode(text);
        store.put({ timestamp: new Date(), mode: 0o100666, contents }, `/data/${name}`);
      }
      await new Promise((resolve) => (store.transaction.oncomplete = resolve));
      db.close();
    }, stored);
    await blank.close();

    const page = await openGame(null, server.url, { context, args: pageSteps });
    const files = await dataFiles(page);
    for (const name of Object.keys(stored).filter((n) => n.endsWith(".dat"))) {
      assert.equal(files[name], stored[name], name);
    }
    const matched = await playAndCompare(page, again);
    assert.ok(matched.length > 0);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await server.close();
  }
});

/// The status, headers and body of GET `url` asking for gzip.
function fetchRaw(url) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { headers: { "Accept-Encoding": "gzip" } }, (response) => {
        let body = "";
        response.on("data", (data) => (body += data));
        response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body }));
      })
      .on("error", reject);
  });
}

// What every answer of the app carries, its errors too.
const policies = {
  "content-security-policy": /^default-src 'self'; script-src 'self' 'wasm-unsafe-eval';/,
  "x-content-type-options": /^nosniff$/,
  "referrer-policy": /^no-referrer$/,
  "permissions-policy": /^screen-wake-lock=\(self\), fullscreen=\(self\), accelerometer=\(\),/,
  "cross-origin-opener-policy": /^same-origin$/,
  server: /^nginx$/,
};

function assertPolicies(headers, what) {
  for (const [name, value] of Object.entries(policies)) {
    assert.match(headers[name] ?? "", value, `${what}: ${name}`);
  }
}

test("nginx with the shipped configuration sends each file with its type, encoding, caching and policies", async () => {
  const server = await servePage();
  try {
    const names = await fs.readdir(webDir);
    const hashed = (extension) => names.find((n) => n.match(`^poprush\\.[0-9a-f]{16}\\.${extension}$`));
    const immutable = "public, max-age=31536000, immutable";
    const cases = [
      { file: "", type: "text/html; charset=utf-8", cache: "no-cache" },
      { file: "manifest.webmanifest", type: "application/manifest+json; charset=utf-8", cache: "no-cache" },
      { file: "sw.js", type: "text/javascript; charset=utf-8", cache: "no-store" },
      { file: hashed("wasm"), type: "application/wasm", cache: immutable },
      { file: hashed("data"), type: "application/octet-stream", cache: immutable },
      { file: hashed("js"), type: "text/javascript; charset=utf-8", cache: immutable },
    ];
    for (const { file, type, cache } of cases) {
      const { status, headers } = await fetchRaw(server.url + file);
      assert.equal(status, 200, file);
      assert.equal(headers["content-type"], type, file);
      assert.equal(headers["content-encoding"], "gzip", file);
      assert.equal(headers["cache-control"], cache, file);
      assertPolicies(headers, file);
    }
  } finally {
    await server.close();
  }
});

test("nginx refuses what a deploy leaves beside the app, keeps no error and names no version", async () => {
  const app = path.join(scratch, "served-leftovers");
  await fs.cp(webDir, app, { recursive: true });
  const planted = [".env", ".git/config", "index.html~", "index.html.bak", ".index.html.swp",
    "page.js.swp", "poprush.js.map", ".well-known/security.txt"];
  for (const name of planted) {
    await fs.mkdir(path.dirname(path.join(app, name)), { recursive: true });
    await fs.writeFile(path.join(app, name), "not for the public\n");
  }
  const gzipped = (await fs.readdir(app)).find((n) => n.endsWith(".wasm.gz"));
  const server = await servePage({ dir: app });
  try {
    const refused = [...planted.filter((n) => !n.startsWith(".well-known")), gzipped, "index.html.br",
      "poprush.0123456789abcdef.wasm"];
    for (const name of refused) {
      const { status, headers, body } = await fetchRaw(server.url + name);
      assert.equal(status, 404, name);
      assert.equal(headers["cache-control"], "no-store", `${name}: an error is never kept`);
      assert.doesNotMatch(body, /nginx\//, `${name}: the error page names no version`);
      assertPolicies(headers, name);
    }
    const { status } = await fetchRaw(`${server.url}.well-known/security.txt`);
    assert.equal(status, 200, "a certificate's and a site's own /.well-known/ is served");
  } finally {
    await server.close();
  }
});

test("the app names no folder of the machine that built it", async () => {
  const folders = [root, await fs.realpath(path.join(root, "build/web-libs"))];
  for (const name of await fs.readdir(webDir, { recursive: true })) {
    const file = path.join(webDir, name);
    if (/\.(gz|br)$/.test(name) || (await fs.stat(file)).isDirectory()) {
      continue;
    }
    const bytes = await fs.readFile(file);
    for (const folder of folders) {
      assert.ok(!bytes.includes(folder), `${name} names ${folder}`);
    }
  }
});
