// The progress in the browser's storage, in Chromium on profiles kept between launches: one
// game per profile however many windows open it, a level's end saved as one transaction,
// and saves that fail (the storage full, the storage cleared) told to the player once and
// made good by the next one.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { controlled } from "./builds.mjs";
import {
  botLevel,
  collectErrors,
  dataFiles,
  gameRuns,
  launchProfile,
  playUntilSaved,
  scratchFolder,
  servePage,
} from "./harness.mjs";

let scratch;
let server;

before(async () => {
  scratch = await scratchFolder("saves");
  server = await servePage();
});

after(() => server?.close());

/// In a page of the app: the files stored in its IndexedDB, name -> contents.
async function storedFiles() {
  const open = indexedDB.open("/data");
  const db = await new Promise((resolve, reject) => {
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  const store = db.transaction("FILE_DATA").objectStore("FILE_DATA");
  const paths = store.getAllKeys();
  const records = store.getAll();
  await new Promise((resolve) => (store.transaction.oncomplete = resolve));
  db.close();
  const files = {};
  paths.result.forEach((key, i) => {
    if (records.result[i].contents) {
      files[key.replace("/data/", "")] = new TextDecoder().decode(records.result[i].contents);
    }
  });
  return files;
}

/// A page of the game on `context` with `args` for the program, opened as `how` says: in a tab
/// of the same window, or in a window of its own (as the installed app opens). Resolves once
/// its page has loaded; the game may wait for another window.
async function openPage(context, args, how = "tab") {
  let page;
  if (how === "tab") {
    page = await context.newPage();
  } else {
    const cdp = await context.newCDPSession(context.pages()[0]);
    const opened = context.waitForEvent("page");
    await cdp.send("Target.createTarget", { url: "about:blank", newWindow: true });
    page = await opened;
  }
  await page.addInitScript((list) => {
    window.poprushArguments = list;
  }, args);
  collectErrors(page);
  await page.goto(server.url);
  return page;
}

/// The text the page shows in its message box once it says `words`.
async function shows(page, words) {
  await page.locator("#status", { hasText: words }).waitFor();
  return page.locator("#offer").innerText();
}

describe("one game per profile: a second window asks for it, the first saves and yields", () => {
  const ways = [
    { way: "two tabs", how: "tab" },
    { way: "a tab and a window of its own, as the installed app opens", how: "window" },
    { way: "two tabs of a browser without Web Locks", how: "tab", noLocks: true },
  ];
  ways.forEach(({ way, how, noLocks }, i) => {
    test(way, async () => {
      const context = await launchProfile(path.join(scratch, `profile-windows-${i}`));
      if (noLocks) {
        await context.addInitScript(() => delete Navigator.prototype.locks);
      }
      try {
        const first = await openPage(context, botLevel(1));
        await gameRuns(first);
        assert.equal(await first.evaluate(() => "locks" in navigator), !noLocks);
        await playUntilSaved(first, 1);

        const second = await openPage(context, botLevel(2), how);
        assert.equal(await shows(second, "Pop Rush is open in another window"), "Play here");
        assert.equal(await second.evaluate(() => Module.calledRun ?? false), false, "it waits");
        await second.locator("#offer").click();
        assert.equal(await shows(first, "Pop Rush moved to another window"), "Play here");
        await gameRuns(second);
        const firstResult = await dataFiles(first);
        assert.equal((await dataFiles(second))["mode01.dat"], firstResult["mode01.dat"],
          "the second window reads what the first saved");
        await playUntilSaved(second, 2);
        const both = await dataFiles(second);
        await first.close();
        await second.close();

        const third = await openPage(context, botLevel(1));
        await gameRuns(third);
        assert.deepEqual(await dataFiles(third), both, "a third launch holds both results");
        assert.deepEqual(await third.evaluate(storedFiles), both);
        for (const page of [first, second, third]) {
          assert.deepEqual(page.errors, []);
        }
      } finally {
        await context.close();
      }
    });
  });
});

test("a level's end saves its records and settings in one transaction", async () => {
  const context = await launchProfile(path.join(scratch, "profile-transaction"));
  try {
    // Every transaction that writes, with the names written in it.
    await context.addInitScript(() => {
      window.writes = [];
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (...args) {
        const made = transaction.apply(this, args);
        if (args[1] === "readwrite") {
          window.writes.push([]);
        }
        return made;
      };
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (value, key) {
        window.writes.at(-1).push(key);
        return put.call(this, value, key);
      };
    });
    const page = await openPage(context, botLevel(1));
    await gameRuns(page);
    await page.waitForFunction(() => !Module.storage.saving);
    await page.evaluate(() => (window.writes = []));
    await playUntilSaved(page, 1);
    const writes = await page.evaluate(() => window.writes);
    assert.deepEqual(writes.map((names) => names.sort()), [["/data/UserDefault.xml", "/data/mode01.dat"]]);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

/// In a page of the app: how a write into a database of its own ends.
async function probeWrite() {
  const open = indexedDB.open("probe");
  open.onupgradeneeded = () => open.result.createObjectStore("probe");
  const db = await new Promise((resolve) => (open.onsuccess = () => resolve(open.result)));
  const transaction = db.transaction("probe", "readwrite");
  transaction.objectStore("probe").put(new Uint8Array(1000), "probe");
  const end = await new Promise((resolve) => {
    transaction.oncomplete = () => resolve("complete");
    transaction.onabort = () => resolve(transaction.error.name);
  });
  db.close();
  return end;
}

/// Cuts the storage quota of the site to nothing, through `cdp`, and resolves once a write of
/// `page` (of the site, not the game) fails for it: Chromium reads the quota when it opens the
/// site's storage, which it keeps open for two seconds after the last page has left it.
async function fillStorage(cdp, page) {
  const origin = new URL(page.url()).origin;
  await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
  for (let tries = 0; (await page.evaluate(probeWrite)) !== "QuotaExceededError"; ++tries) {
    assert.ok(tries < 10, "the quota was cut");
    await new Promise((resolve) => setTimeout(resolve, 3000));
  }
}

// The quota is cut before the launch; the storage is cleared mid-game.
describe("a save that fails is told once and made good by the next", () => {
  const faults = [
    {
      fault: "the storage full",
      line: "Progress could not be saved: the browser's storage is full",
      async beforeLaunch(cdp, probe) {
        await fillStorage(cdp, probe);
      },
      async mend(cdp, origin) {
        await cdp.send("Storage.overrideQuotaForOrigin", { origin });
      },
    },
    {
      fault: "the storage cleared",
      line: "Progress could not be saved: the browser's storage was cleared",
      async midGame(cdp, origin) {
        await cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
      },
    },
  ];
  faults.forEach(({ fault, line, beforeLaunch, midGame, mend }, i) => {
    test(fault, async () => {
      const context = await launchProfile(path.join(scratch, `profile-fault-${i}`));
      try {
        let page = await openPage(context, botLevel(1));
        await controlled(page);
        await page.waitForFunction(() => !Module.storage.saving && Module.storage.saved > 0);
        const before = await page.evaluate(storedFiles);
        await page.close();
        const cdp = await context.newCDPSession(context.pages()[0]);
        const origin = new URL(server.url).origin;
        if (beforeLaunch) {
          const probe = await context.newPage();
          await probe.goto(`${server.url}manifest.webmanifest`);
          await beforeLaunch(cdp, probe);
        }
        page = await openPage(context, botLevel(1));
        await gameRuns(page);
        await midGame?.(cdp, origin);
        await playUntilSaved(page, 1);
        await page.locator("#notes p", { hasText: line }).waitFor();
        if (beforeLaunch) {
          assert.deepEqual(await page.evaluate(storedFiles), before, "the level's save failed");
        }
        await mend?.(cdp, origin);
        // The bot passes the level and plays the next.
        await playUntilSaved(page, 1);
        const shown = await dataFiles(page);
        assert.match(shown["mode01.dat"], /<key>2_2<\/key>/, "the second level is played");
        assert.deepEqual(await page.evaluate(storedFiles), shown, "what is stored is what is shown");
        assert.equal(await page.locator("#notes p", { hasText: line }).count(), 1, "told once");
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
      }
    });
  });
});
