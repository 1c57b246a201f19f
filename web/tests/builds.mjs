// Builds of the app and their service workers, for the tests of updates: a build made from the
// linked program, the build a page runs, and the profile's workers as they change.
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import path from "node:path";
import { promisify } from "node:util";

import { programDir, root } from "./harness.mjs";

/// A build of the app in `dir` from the linked program, with `change` made to its script;
/// `scratch` is a folder for the program's copy.
export async function buildApp(scratch, dir, change) {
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

/// Resolves once the app's service worker controls `page`, its files all in its cache.
export function controlled(page) {
  return page.waitForFunction(() => navigator.serviceWorker.controller?.state === "activated");
}

/// The program script that `page` runs, and the caches of its origin.
export function buildOf(page) {
  return page.evaluate(async () => ({
    program: [...document.scripts].map((s) => s.src).find((src) => /poprush\.\w+\.js$/.test(src)),
    caches: await caches.keys(),
  }));
}

/// Resolves once the caches of the origin of `page` are `count`.
export function cachesCome(page, count) {
  return page.waitForFunction(async (n) => (await caches.keys()).length === n, count);
}

/// Resolves once a new worker of the app waits in the background on `page`, installed.
export function updateWaits(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    while (registration.waiting?.state !== "installed") {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  });
}

/// The versions of the service workers of the profile in `context` as they change, through
/// the blank page that the profile opens with: versionId -> status. Its `ids()` are the
/// versions seen so far; `reaches(status, known)` resolves once a version not among `known`
/// has `status` ("activated", "redundant").
export async function watchWorkers(context) {
  const cdp = await context.newCDPSession(context.pages()[0]);
  const versions = new Map();
  cdp.on("ServiceWorker.workerVersionUpdated", ({ versions: updated }) => {
    for (const version of updated) {
      versions.set(version.versionId, version.status);
    }
  });
  await cdp.send("ServiceWorker.enable");
  return {
    ids: () => [...versions.keys()],
    async reaches(status, known) {
      for (let i = 0; i < 200; ++i) {
        if ([...versions].some(([id, now]) => now === status && !known.includes(id))) {
          return;
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      throw new Error(`no new service worker ${status}: ${JSON.stringify([...versions])}`);
    },
  };
}
