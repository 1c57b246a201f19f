// The page as an installed app, in Chromium with a profile folder kept between launches as a
// person's browser keeps one: installable, playable offline after one visit, updated at the
// launch after a new build arrives, with the progress of earlier builds kept; and served by
// nginx with the shipped configuration.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import http from "node:http";
import path from "node:path";
import { after, before, test } from "node:test";
import { promisify } from "node:util";

import {
  desktopBotRun,
  desktopMenusAgain,
  levelFrames,
  pageSteps,
  playAndCompare,
} from "./bot-run.mjs";
import {
  dataFiles,
  gameRuns,
  launchProfile,
  openGame,
  programDir,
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

/// Resolves once the app's service worker controls `page`, its files all in its cache.
function controlled(page) {
  return page.waitForFunction(() => navigator.serviceWorker.controller?.state === "activated");
}

/// The bot's level played on `page` (started with --page-steps), its result in the
/// browser's storage.
async function playTheLevel(page) {
  await replay(page, { steps: desktop.taps, frames: levelFrames });
  await page.waitForFunction(() => !Module.storage.copying && Module.storage.copies > 0);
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

test("after one visit the game starts, reaches a level and shows its stars with the server gone", async () => {
  const server = await servePage();
  const context = await launchProfile(path.join(scratch, "profile-offline"));
  try {
    const page = await openGame(null, server.url, { context, args: pageSteps });
    await playTheLevel(page);
    await controlled(page);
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

/// A build of the app in `dir` from the linked program, with `change` made to its script.
async function buildApp(dir, change) {
  const program = path.join(scratch, "program");
  await fs.rm(program, { recursive: true, force: true });
  await fs.mkdir(program);
  for (const extension of ["js", "wasm", "data"]) {
    await fs.copyFile(path.join(programDir, `poprush.${extension}`), path.join(program, `poprush.${extension}`));
  }
  await fs.appendFile(path.join(program, "poprush.js"), change);
  await promisify(execFile)("cmake", [
    `-DPROGRAM=${path.join(program, "poprush.js")}`, `-DPAGE=${path.join(root, "web")}`,
    `-DAPP=${dir}`, "-DZOPFLI=zopfli", "-DBROTLI=brotli", "-P", path.join(root, "web/make-app.cmake"),
  ]);
}

/// The program script that `page` runs, and the caches of its origin.
function buildOf(page) {
  return page.evaluate(async () => ({
    program: [...document.scripts].map((s) => s.src).find((src) => /poprush\.\w+\.js$/.test(src)),
    caches: await caches.keys(),
  }));
}

/// The versions of the service workers of the profile in `context` as they change, through
/// the blank page that the profile opens with: versionId -> status.
async function watchWorkers(context) {
  const cdp = await context.newCDPSession(context.pages()[0]);
  const versions = new Map();
  cdp.on("ServiceWorker.workerVersionUpdated", ({ versions: updated }) => {
    for (const version of updated) {
      versions.set(version.versionId, version.status);
    }
  });
  await cdp.send("ServiceWorker.enable");
  return versions;
}

/// Resolves once a service worker other than those in `known` is the activated one.
async function newWorkerActivated(versions, known) {
  for (let i = 0; i < 200; ++i) {
    const activated = [...versions].filter(([, status]) => status === "activated");
    if (activated.some(([id]) => !known.includes(id))) {
      return;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no new service worker activated: ${JSON.stringify([...versions])}`);
}

test("a new build is fetched in the background and runs from the next launch, progress kept", async () => {
  const app = path.join(scratch, "served-app");
  await buildApp(app, "\n// the first build\n");
  const server = await servePage({ dir: app });
  const context = await launchProfile(path.join(scratch, "profile-update"));
  const workers = await watchWorkers(context);
  try {
    let page = await openGame(null, server.url, { context, args: pageSteps });
    await playTheLevel(page);
    await controlled(page);
    const progress = await dataFiles(page);
    const first = await buildOf(page);
    assert.equal(first.caches.length, 1);
    const firstWorkers = [...workers.keys()];
    await page.close();

    await buildApp(app, "\n// the second build\n");
    // The launch that finds the new build still runs the old one, from the old cache.
    page = await openGame(null, server.url, { context, args: pageSteps });
    assert.deepEqual(await buildOf(page), first);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      while (registration.waiting?.state !== "installed") {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    });
    // Closed, the app leaves nothing of the old build running: the new worker takes over.
    await page.close();
    await newWorkerActivated(workers, firstWorkers);

    page = await openGame(null, server.url, { context, args: pageSteps });
    await controlled(page);
    const second = await buildOf(page);
    assert.notEqual(second.program, first.program, "the new build runs");
    assert.equal(second.caches.length, 1, "the old cache is gone");
    assert.notEqual(second.caches[0], first.caches[0]);
    assert.deepEqual(await dataFiles(page), progress);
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

/// The status and headers of GET `url` asking for gzip.
function headersOf(url) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { headers: { "Accept-Encoding": "gzip" } }, (response) => {
        response.resume();
        resolve({ status: response.statusCode, ...response.headers });
      })
      .on("error", reject);
  });
}

test("nginx with the shipped configuration sends each file with its type, encoding and caching", async () => {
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
      const headers = await headersOf(server.url + file);
      assert.equal(headers.status, 200, file);
      assert.equal(headers["content-type"], type, file);
      assert.equal(headers["content-encoding"], "gzip", file);
      assert.equal(headers["cache-control"], cache, file);
      assert.match(headers["content-security-policy"], /^default-src 'self'; script-src 'self' 'wasm-unsafe-eval';/);
    }
  } finally {
    await server.close();
  }
});
