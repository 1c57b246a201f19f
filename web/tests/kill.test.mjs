// The browser killed while the game stores a level's result: Chromium, on a profile kept
// from one launch to the next, plays a level with the bot and is SIGKILLed, all its
// processes, at a random moment of the copy of the result into its storage. At each launch
// every file of the progress must be the old or the new one, whole: never lost, never torn.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { chromium } from "playwright-core";

import {
  chromiumSwitches,
  collectErrors,
  dataFiles,
  findChromium,
  gameRuns,
  scratchFolder,
  seedTime,
  servePage,
} from "./harness.mjs";

const kills = 50;
// Independent profiles killed side by side; each goes through its share of the kills.
const profiles = Math.max(1, Math.min(5, Math.floor(os.availableParallelism() / 3)));
// The level's end comes after its 30 s; the kill falls up to this long after the frame
// that stored the result.
const latestKillMs = 60;

let scratch;
let server;

before(async () => {
  scratch = await scratchFolder("kill");
  server = await servePage();
});

after(async () => {
  await server?.close();
});

/// Chromium on `profile` in a process group of its own, so that all of its processes can be
/// killed at once; resolves with { browser, group } once it takes DevTools connections.
async function launchKillable(profile) {
  const args = [
    ...chromiumSwitches, "--headless", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "about:blank",
  ];
  const child = spawn(findChromium(), args, { stdio: ["ignore", "ignore", "pipe"], detached: true });
  const endpoint = await new Promise((resolve, reject) => {
    let output = "";
    child.stderr.on("data", (data) => {
      output += data;
      const found = /DevTools listening on (ws:\S+)/.exec(output);
      if (found) {
        resolve(found[1]);
      }
    });
    child.once("exit", () => reject(new Error(`Chromium stopped: ${output}`)));
  });
  child.stderr.resume();
  const exited = new Promise((resolve) => child.once("exit", resolve));
  const browser = await chromium.connectOverCDP(endpoint);
  return {
    browser,
    async kill() {
      process.kill(-child.pid, "SIGKILL");
      await exited;
    },
  };
}

/// Plays the level on `page` until the game has stored its result in its files; the save to
/// the browser's storage is then under way. Most of the level runs at once; then the page
/// settles (the drawing catches up, earlier saves end), and the last frames run one an
/// animation frame up to the result, as in play.
function playUntilStored(page, before) {
  return page.evaluate(async (old) => {
    const stored = () => FS.readFile("/data/mode01.dat", { encoding: "utf8" });
    const changed = () => FS.analyzePath("/data/mode01.dat").exists && stored() !== old;
    Module._poprush_run_frames(1700);
    while (Module.storage.saving) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
    for (let frames = 0; frames < 1000 && !changed(); frames += 1) {
      await new Promise(requestAnimationFrame);
      Module._poprush_run_frames(1);
    }
    if (!changed()) {
      throw new Error("the level stored no result");
    }
  }, before["mode01.dat"] ?? null);
}

/// Each file of `found` is as in `old` or as in `stored`; returns which, file by file.
function assertOldOrNew(found, old, stored, launch) {
  const names = new Set([...Object.keys(old), ...Object.keys(stored)]);
  const which = {};
  for (const name of names) {
    if (found[name] === stored[name]) {
      which[name] = "new";
    } else if (found[name] === old[name]) {
      which[name] = "old";
    } else {
      assert.fail(`launch ${launch}: ${name} is neither the old nor the new file:\n${found[name]}`);
    }
  }
  return which;
}

/// One profile's share of the kills: launch, check, play, kill, again.
async function killRepeatedly(profile, count, firstSeed) {
  let old = {};
  let stored = {};
  const outcomes = [];
  for (let launch = 0; launch <= count; ++launch) {
    const { browser, kill } = await launchKillable(profile);
    const context = browser.contexts()[0];
    const args = ["--page-steps", "--bot", "--mode", "1", "--level", "1", "--seed-time",
      String(firstSeed + launch)];
    await context.addInitScript((list) => {
      window.poprushArguments = list;
    }, args);
    const page = context.pages()[0];
    collectErrors(page);
    await page.goto(server.url);
    await gameRuns(page);
    const found = await dataFiles(page);
    if (launch > 0) {
      outcomes.push(assertOldOrNew(found, old, stored, launch));
    }
    if (launch === count) {
      assert.deepEqual(page.errors, []);
      await browser.close().catch(() => {});
      await kill();
      break;
    }
    old = found;
    await playUntilStored(page, found);
    stored = await dataFiles(page);
    await new Promise((resolve) => setTimeout(resolve, Math.random() * latestKillMs));
    assert.deepEqual(page.errors, [], `launch ${launch}`);
    await kill();
  }
  return outcomes;
}

test(`the progress is the old or the new after ${kills} kills around level ends`, async () => {
  const shares = Array.from({ length: profiles }, (_, i) =>
    Math.floor(kills / profiles) + (i < kills % profiles ? 1 : 0),
  );
  const results = await Promise.all(
    shares.map((count, i) =>
      killRepeatedly(path.join(scratch, `profile-${i}`), count, Number(seedTime) + 1000 * i),
    ),
  );
  const outcomes = results.flat();
  assert.equal(outcomes.length, kills);
  // Kills fall before and after the copy finished.
  const newOnes = outcomes.filter((o) => o["mode01.dat"] === "new").length;
  console.log(`kill test: mode01.dat new after ${newOnes} of ${kills} kills, old after the rest`);
});
