// New builds of the installed app, in Chromium with a profile folder kept between launches: a
// new build runs from the launch after it arrived, with the progress kept; one whose file the
// server could not send at first runs once the file is there, even behind a host that keeps
// its errors; one served by a host that lets the browser keep files by its own guess is whole
// when the browser's cache is gone. The worker answers for the app's own page only, at a
// site's root and in a folder of a site.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { before, describe, test } from "node:test";

import {
  buildApp,
  buildOf,
  cachesCome,
  controlled,
  updateWaits,
  watchWorkers,
} from "./builds.mjs";
import {
  botLevel,
  dataFiles,
  gameRuns,
  launchProfile,
  openGame,
  playUntilSaved,
  scratchFolder,
  serveFiles,
  servePage,
  webDir,
} from "./harness.mjs";

let scratch;

before(async () => {
  scratch = await scratchFolder("update");
});

/// The app opened on `context` at `url` once its worker controls it: { page, build }.
async function launch(context, url, args = []) {
  const page = await openGame(null, url, { context, args });
  await controlled(page);
  return { page, build: await buildOf(page) };
}

/// The launch that finds a new build, and the one after it. At the first the old build
/// (`old`) runs, and the new one is installed in the background; once it closes, the new
/// worker takes over, and the next launch runs the new build: its { page, build }.
async function launchTheUpdate(context, url, workers, old) {
  const known = workers.ids();
  const finding = await launch(context, url);
  assert.deepEqual(finding.build, old, "the launch that finds the new build runs the old one");
  await updateWaits(finding.page);
  await finding.page.close();
  await workers.reaches("activated", known);
  const next = await launch(context, url);
  assert.notEqual(next.build.program, old.program, "the new build runs");
  return next;
}

test("a new build is fetched in the background and runs from the next launch, progress kept", async () => {
  const app = path.join(scratch, "served-app");
  await buildApp(scratch, app, "\n// the first build\n");
  const server = await servePage({ dir: app });
  const context = await launchProfile(path.join(scratch, "profile-update"));
  const workers = await watchWorkers(context);
  try {
    let { page, build: first } = await launch(context, server.url, botLevel(1));
    await playUntilSaved(page, 1);
    const progress = await dataFiles(page);
    assert.equal(first.caches.length, 1);
    await page.close();

    await buildApp(scratch, app, "\n// the second build\n");
    ({ page } = await launchTheUpdate(context, server.url, workers, first));
    await cachesCome(page, 1);
    assert.notDeepEqual(await buildOf(page), first, "the old cache is gone, the new one kept");
    assert.deepEqual(await dataFiles(page), progress);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await server.close();
  }
});

/// Moves the program script of the build in `app` (and its compressed copies), a file that is
/// new in each build, into `aside`, or back.
async function moveProgram(app, aside, back = false) {
  const [from, to] = back ? [aside, app] : [app, aside];
  const name = (await fs.readdir(from)).find((n) => /^poprush\.\w+\.js$/.test(n));
  for (const file of [name, `${name}.gz`, `${name}.br`]) {
    await fs.rename(path.join(from, file), path.join(to, file));
  }
}

describe("a new build whose file was missing at first runs once the file is there", () => {
  const hosts = [
    { host: "nginx with the shipped configuration", keepErrors: false },
    { host: "a host that keeps its errors as long as its files", keepErrors: true },
  ];
  hosts.forEach(({ host, keepErrors }, i) => {
    test(host, async () => {
      const app = path.join(scratch, `served-missing-${i}`);
      const aside = path.join(scratch, `aside-${i}`);
      await fs.mkdir(aside, { recursive: true });
      await buildApp(scratch, app, "\n// the first build\n");
      const server = await servePage({ dir: app, keepErrors });
      const context = await launchProfile(path.join(scratch, `profile-missing-${i}`));
      const workers = await watchWorkers(context);
      try {
        let { page, build: first } = await launch(context, server.url);
        await page.close();

        await buildApp(scratch, app, "\n// the second build\n");
        await moveProgram(app, aside);
        const known = workers.ids();
        ({ page } = await launch(context, server.url));
        await workers.reaches("redundant", known);
        assert.deepEqual(await buildOf(page), first, "the old build runs on, its cache kept");
        await page.close();

        await moveProgram(app, aside, true);
        ({ page } = await launchTheUpdate(context, server.url, workers, first));
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
        await server.close();
      }
    });
  });
});

test("a build from a host that sends no Cache-Control starts offline and online with the browser's cache cleared", async () => {
  const app = path.join(scratch, "served-plain");
  await buildApp(scratch, app, "\n// the first build\n");
  // Files made long ago, as a deploy that keeps their times leaves them: the browser keeps
  // them for a tenth of their age without asking.
  const long = new Date(Date.now() - 10 * 24 * 3600 * 1000);
  for (const name of await fs.readdir(app, { recursive: true })) {
    await fs.utimes(path.join(app, name), long, long);
  }
  const server = await serveFiles(app);
  const context = await launchProfile(path.join(scratch, "profile-plain"));
  const workers = await watchWorkers(context);
  try {
    let { page, build: first } = await launch(context, server.url);
    await page.close();
    await buildApp(scratch, app, "\n// the second build\n");
    let second;
    ({ page, build: second } = await launchTheUpdate(context, server.url, workers, first));
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.clearBrowserCache");
    await page.close();
    for (const online of [false, true]) {
      if (!online) {
        await server.stop();
      } else {
        await server.start();
      }
      ({ page } = await launch(context, server.url));
      assert.equal((await buildOf(page)).program, second.program, online ? "online" : "offline");
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  } finally {
    await context.close();
    await server.close();
  }
});

describe("the worker answers for the app's own page only", () => {
  const sites = [
    { at: "a site's root", folder: undefined },
    { at: "a folder of a site", folder: "games/poprush" },
  ];
  sites.forEach(({ at, folder }, i) => {
    test(at, async () => {
      const app = path.join(scratch, `served-scope-${i}`);
      await fs.cp(webDir, app, { recursive: true });
      await fs.writeFile(
        path.join(app, "privacy.html"),
        "<!doctype html><title>Privacy</title><p>The game keeps its progress on this device.\n",
      );
      const server = await servePage({ dir: app, folder });
      const context = await launchProfile(path.join(scratch, `profile-scope-${i}`));
      try {
        const { page } = await launch(context, server.url);
        const others = [
          { address: "privacy.html", status: 200, title: "Privacy" },
          { address: "news/", status: 404, title: "404 Not Found" },
        ];
        for (const { address, status, title } of others) {
          const response = await page.goto(server.url + address);
          assert.equal(response.status(), status, address);
          assert.equal(await page.title(), title, address);
        }
        // The console tells of the 404; the game's visits below must tell of nothing.
        page.errors.splice(0);
        await server.stop();
        // Offline, only the worker can answer with the game.
        for (const address of ["", "index.html", "index.html?x=1"]) {
          await page.goto(server.url + address);
          await gameRuns(page);
        }
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
        await server.close();
      }
    });
  });
});
