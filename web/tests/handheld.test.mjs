// The page in the hand, on both phones: the loading screen in the game's own look while the
// game comes, the page's own title during play, a picture over the paused game while the
// phone is held sideways, and the phone's senses: a vibration where the device has one, and
// the screen kept awake while the game wishes it, asked for again when the page comes back.
// The phone's interfaces are stand-ins that record what the page asks of them.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { describe, test } from "node:test";

import { PNG } from "pngjs";

import {
  assertShows,
  botStage,
  botTapsBefore,
  desktopScriptRun,
  firstBoardTap,
  pageSteps,
  replayBotUntil,
} from "./bot-run.mjs";
import {
  botLevel,
  desktopFrame,
  phone,
  runFrames,
  setHidden,
  smallPhone,
  tap,
  webDir,
} from "./harness.mjs";

const stage = botStage("handheld");

const phones = [
  { name: "412 x 915 at 2.625", device: phone },
  { name: "360 x 780 at 3", device: smallPhone },
];
// At a phone's pixels the two renderers part further along the pictures' edges.
const scaledTolerance = 48;
// The frames of the first level of the first mode played straight by the bot (botLevel(1)):
// the fade in, the level and its result.
const straightLevelFrames = 1900;
// The level's pause button, and the pause dialog's resume button (the dialog's panel of 480 x
// 410 at the screen's centre, its row of buttons 30 above its bottom).
const pauseButton = { x: 450, y: 770 };
const resumeButton = { x: 402, y: 225 };

/// Stand-ins for the phone's vibration and wake lock, recording into window.senses what the
/// page asks of them: the vibration patterns, and every lock with its `released` state.
function standInSenses() {
  window.senses = { vibrations: [], locks: [] };
  navigator.vibrate = (pattern) => {
    senses.vibrations.push([].concat(pattern));
    return true;
  };
  const wakeLock = {
    request(type) {
      const lock = new EventTarget();
      Object.assign(lock, { type, released: false });
      lock.release = async () => {
        if (!lock.released) {
          lock.released = true;
          lock.dispatchEvent(new Event("release"));
        }
      };
      senses.locks.push(lock);
      return Promise.resolve(lock);
    },
  };
  Object.defineProperty(navigator, "wakeLock", { configurable: true, get: () => wakeLock });
}

/// A page of the game on `device` with the stand-in senses, started with `args`.
async function openWithSenses(device, args) {
  const context = await stage.browser.newContext(device);
  await context.addInitScript(standInSenses);
  return stage.open({ context, args });
}

/// The wake locks `page` holds now and has asked for in all.
function locks(page) {
  return page.evaluate(() => ({
    held: senses.locks.filter((lock) => !lock.released).length,
    asked: senses.locks.length,
  }));
}

/// Waits until `page` holds `held` wake locks.
function holdsLocks(page, held) {
  return page.waitForFunction((n) => senses.locks.filter((l) => !l.released).length === n, held, {
    timeout: 5000,
  });
}

/// The average colour of `page`'s pixels in the CSS box `box`, from a screenshot.
async function colourIn(page, box) {
  const shot = PNG.sync.read(await page.screenshot({ clip: box, scale: "css" }));
  const sum = [0, 0, 0];
  for (let i = 0; i < shot.data.length; i += 4) {
    for (let c = 0; c < 3; ++c) {
      sum[c] += shot.data[i + c];
    }
  }
  return sum.map((v) => v / (shot.data.length / 4));
}

for (const { name, device } of phones) {
  describe(`on a phone of ${name}`, () => {
    test("the loading screen is the game's own while the game comes and goes with its first frame", async () => {
      const context = await stage.browser.newContext(device);
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send("Network.enable");
      const slow = { offline: false, latency: 40, downloadThroughput: 200000, uploadThroughput: 200000 };
      await cdp.send("Network.emulateNetworkConditions", slow);
      const loaded = page.goto(stage.server.url);
      await page.waitForFunction(() => /^0\.[1-9] of /.test(document.getElementById("count").textContent));
      const count = await page.locator("#count").innerText();
      assert.match(count, /^\d+\.\d of \d+\.\d MB$/);
      assert.ok(await page.evaluate(() => document.getElementById("logo").naturalWidth > 0), "the logo is there");
      const filled = await page.locator("#filled").boundingBox();
      const trough = await page.locator("#trough").boundingBox();
      const green = await colourIn(page, { ...filled, x: filled.x + 4, width: Math.max(1, filled.width - 8) });
      assert.ok(green[1] > green[0] + 40 && green[1] > green[2] + 40, `the bar fills green: ${green}`);
      const empty = await colourIn(page, { ...trough, x: trough.x + trough.width - 12, width: 8 });
      assert.ok(empty[2] > empty[1] && empty[1] < 120, `the rest of the trough is dark: ${empty}`);
      const sky = await colourIn(page, { x: 4, y: trough.y + trough.height + 60, width: 8, height: 8 });
      assert.ok(sky[2] > 200 && sky[0] > 150, `the sky is behind it, no dark box: ${sky}`);

      await cdp.send("Network.emulateNetworkConditions", { ...slow, downloadThroughput: -1, uploadThroughput: -1 });
      await loaded;
      await page.waitForFunction(() => Module.firstFrameAt !== undefined, null, { timeout: 60000 });
      await page.locator("#loading").waitFor({ state: "hidden" });
      const [, done, total] = (await page.locator("#count").innerText()).match(/^(\S+) of (\S+) MB$/);
      assert.equal(done, total, "every byte counted");
      await context.close();
    });

    test("held sideways the game waits under a picture asking to turn it; upright it goes on", async () => {
      const context = await stage.browser.newContext(device);
      const page = await stage.open({ context, args: pageSteps });
      const turnAt = 60 * Math.ceil((firstBoardTap(stage.desktop) + 300) / 60);
      await replayBotUntil(page, stage.desktop, turnAt);
      const size = await page.evaluate(() => `${canvas.width}x${canvas.height}`);

      const { width, height } = device.viewport;
      await page.setViewportSize({ width: height, height: width });
      await page.locator("#turn").waitFor({ state: "visible" });
      assert.ok(await page.evaluate(() => document.querySelector("#turn img").naturalWidth > 0));
      assert.equal(await runFrames(page, 30), turnAt, "no frame runs while the phone is sideways");

      await page.setViewportSize({ width, height });
      await page.locator("#turn").waitFor({ state: "hidden" });
      await runFrames(page, 60);
      // The desktop pressing the level's pause button at that frame shows the same.
      const steps = [...botTapsBefore(stage.desktop, turnAt), `${turnAt} tap 450 770`];
      const shots = await desktopScriptRun(stage.scratch, `paused-${width}`, steps, turnAt + 61, { every: 60, size });
      await assertShows(page, desktopFrame(shots, turnAt + 60), "the level paused", scaledTolerance);
      assert.equal(await page.title(), "Pop Rush", "the page keeps its title in play");
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  });
}

describe("the screen kept awake", () => {
  test("the page holds a wake lock while the game wishes it and the page is in sight", async () => {
    const page = await openWithSenses(phone, pageSteps);
    const wish = (awake) => page.evaluate((a) => Module.device.keepScreenAwake(a), awake);
    await wish(true);
    await holdsLocks(page, 1);
    await wish(true);
    assert.deepEqual(await locks(page), { held: 1, asked: 1 }, "one wish, one lock");

    await setHidden(page, true);
    await holdsLocks(page, 0);
    await setHidden(page, false);
    await holdsLocks(page, 1);
    // The browser lets a lock go by itself too (the screen off); back in sight it is asked again.
    await page.evaluate(() => senses.locks.at(-1).release());
    await setHidden(page, true);
    await setHidden(page, false);
    await holdsLocks(page, 1);
    assert.equal((await locks(page)).asked, 3);

    await wish(false);
    await holdsLocks(page, 0);
    await setHidden(page, true);
    await setHidden(page, false);
    assert.deepEqual(await locks(page), { held: 0, asked: 3 }, "no wish, no lock on return");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  // Waits for the game's calls: keep the screen awake from a level's start to its end.
  const name = "a level holds a wake lock, which pausing and hiding the page let go";
  test(name, async () => {
    const page = await openWithSenses(phone, pageSteps);
    const inLevel = firstBoardTap(stage.desktop) + 120;
    await replayBotUntil(page, stage.desktop, inLevel);
    await holdsLocks(page, 1);
    await tap(page, pauseButton);
    await runFrames(page, 60);
    await holdsLocks(page, 0);
    await tap(page, resumeButton);
    await runFrames(page, 1);
    await holdsLocks(page, 1);
    await setHidden(page, true);
    await holdsLocks(page, 0);
    await setHidden(page, false);
    await runFrames(page, 60);
    assert.equal((await locks(page)).held, 0, "shown again, the level waits paused, unlocked");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

describe("vibration", () => {
  /// The patterns that the bot's level made `page` vibrate.
  async function levelVibrations(page) {
    await runFrames(page, straightLevelFrames);
    return page.evaluate(() => senses.vibrations);
  }

  // Waits for the game's calls: a short vibration on every pop, a double one on a refused tap.
  const name = "the bot's pops vibrate the phone with the sound on and never with it off";
  test(name, async () => {
    const page = await openWithSenses(phone, botLevel(1));
    const on = await levelVibrations(page);
    assert.ok(on.length > 5, `the pops vibrate: ${on.length}`);
    assert.ok(on.every((pattern) => pattern[0] <= 40), `short ones: ${JSON.stringify(on)}`);

    // The sound switched off in the stored settings, then the same level again.
    const saves = await page.evaluate(() => {
      const file = "/data/UserDefault.xml";
      const settings = FS.readFile(file, { encoding: "utf8" });
      FS.writeFile(file, settings.replace(/(<key>isNeedSound<\/key>\s*)<true\/>/, "$1<false/>"));
      Module.storage.save();
      return Module.storage.saved;
    });
    await page.waitForFunction((n) => !Module.storage.saving && Module.storage.saved > n, saves);
    await page.reload();
    await page.waitForFunction(() => window.Module?.calledRun);
    assert.deepEqual(await levelVibrations(page), [], "nothing vibrates with the sound off");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test("a browser that can neither vibrate nor keep the screen awake plays as before", async () => {
    const context = await stage.browser.newContext(phone);
    await context.addInitScript(() => {
      delete Navigator.prototype.vibrate;
      delete Navigator.prototype.wakeLock;
    });
    const page = await stage.open({ context, args: botLevel(1) });
    await page.evaluate(() => {
      Module.device.vibrate([20]);
      Module.device.keepScreenAwake(true);
    });
    await runFrames(page, 600);
    assert.equal(await page.evaluate(() => Module._poprush_frame_count()), 600);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

describe("the app's icons", () => {
  /// The icon file `name` of the built app.
  async function icon(name) {
    const dir = path.join(webDir, "icons");
    const file = (await fs.readdir(dir)).find((f) => f.startsWith(`${name}.`));
    return PNG.sync.read(await fs.readFile(path.join(dir, file)));
  }

  test("each is its size in full colour", async () => {
    for (const [name, size] of [["icon-192", 192], ["icon-512", 512], ["icon-maskable-512", 512]]) {
      const picture = await icon(name);
      assert.deepEqual([picture.width, picture.height], [size, size], name);
      const colours = new Set();
      for (let i = 0; i < picture.data.length; i += 4) {
        colours.add(picture.data.readUInt32BE(i));
      }
      assert.ok(colours.size > 4096, `${name}: ${colours.size} colours`);
    }
  });

  // A phone's mask keeps a circle of 80 % of the icon's width; the tiles stand inside it and
  // span at least 80 % of its width. The sky behind them runs down, one colour a row.
  test("the maskable one's tiles fill its safe zone and stay inside it", async () => {
    const picture = await icon("icon-maskable-512");
    const { width } = picture;
    const safe = 0.4 * width;
    const at = (x, y) => picture.data.subarray(4 * (y * width + x), 4 * (y * width + x) + 3);
    let left = width;
    let right = 0;
    let outside = 0;
    for (let y = 0; y < width; ++y) {
      const sky = at(0, y);
      for (let x = 0; x < width; ++x) {
        const art = at(x, y).some((v, c) => Math.abs(v - sky[c]) > 40);
        if (art) {
          outside += Math.hypot(x + 0.5 - width / 2, y + 0.5 - width / 2) > safe ? 1 : 0;
          left = Math.min(left, x);
          right = Math.max(right, x + 1);
        }
      }
    }
    assert.equal(outside, 0, "no tile pixel outside the safe zone");
    assert.ok(right - left >= 0.8 * 2 * safe, `the tiles span ${right - left} of ${2 * safe}`);
  });
});
