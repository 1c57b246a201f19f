// The game's page in a real headless Chromium, served on 127.0.0.1, against the desktop
// program. The desktop's bot plays the menus and one level headless and writes its taps
// down; the page plays the same taps with real clicks or touches, a frame at a time, and
// its canvas must show what the desktop's screenshots show.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import fs from "node:fs/promises";
import path from "node:path";
import { describe, test } from "node:test";

import { PNG } from "pngjs";

import {
  botStage,
  desktopMenusAgain,
  every,
  firstBoardTap,
  levelFrames,
  mostUnmatched,
  pageSteps,
  playAndCompare,
} from "./bot-run.mjs";
import {
  collectErrors,
  compareWith,
  desktopFrame,
  gameRuns,
  replay,
  root,
  runFrames,
  setHidden,
} from "./harness.mjs";

const stage = botStage("page");

test("the page loads, draws its first frame and goes on drawing, with no console error", async () => {
  const page = await stage.open();
  await page.waitForFunction(() => Module.firstFrameAt !== undefined);
  const frames = await page.evaluate(() => Module._poprush_frame_count());
  await page.waitForFunction((n) => Module._poprush_frame_count() >= n + 30, frames);
  assert.ok(await page.locator("#loading").isHidden(), "the loading screen has gone");
  assert.ok(await page.locator("#message").isHidden(), "no message is shown");
  const box = await page.locator("#canvas").boundingBox();
  assert.deepEqual([box.width, box.height], [480, 800], "the phone view fills the window");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// The page packs the pictures as WebP, which the browser decodes, with its image decoder or,
// where it has none, through WebGL: either way the game must read the very pixels of each
// PNG, the colour of clear pixels too, in a form SDL reads as it is.
describe("every picture the game reads in the page has its PNG's pixels", () => {
  const ways = [
    { way: "the browser's image decoder", hide: false },
    { way: "WebGL, where there is no image decoder", hide: true },
  ];
  for (const { way, hide } of ways) {
    test(`decoded by ${way}`, async () => {
      const context = await stage.browser.newContext();
      if (hide) {
        await context.addInitScript(() => delete window.ImageDecoder);
      }
      const page = await stage.open({ args: pageSteps, context });
      assert.equal(await page.evaluate(() => typeof ImageDecoder === "function"), !hide);
      const assets = path.join(root, "assets");
      const names = (await fs.readdir(assets, { recursive: true })).filter((name) =>
        name.endsWith(".png"),
      );
      assert.ok(names.includes("img/all.png"));
      for (const name of names) {
        const png = PNG.sync.read(await fs.readFile(path.join(assets, name)));
        assert.deepEqual(
          await page.evaluate(readPicture, `/assets/${name}`),
          {
            kind: "BM",
            width: png.width,
            height: -png.height,
            bits: 32,
            lanes: [0, 1, 2, 3],
            digest: createHash("sha256").update(png.data).digest("hex"),
          },
          `${name}: a 32-bit picture from the top row down with the PNG's pixels`,
        );
      }
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }
});

/// In the page: what the BMP `file` of the game's file system holds, with the SHA-256 of its
/// pixels in RGBA order, taken from the bytes its masks name.
async function readPicture(file) {
  const bytes = FS.readFile(file);
  const fields = new DataView(bytes.buffer, bytes.byteOffset);
  const pixels = bytes.subarray(fields.getUint32(10, true));
  // The byte of each channel: its mask is 0xff in that byte.
  const lanes = [54, 58, 62, 66].map((at) => {
    const mask = fields.getUint32(at, true);
    return [0, 1, 2, 3].find((lane) => mask === 0xff * 2 ** (8 * lane));
  });
  const rgba = new Uint8Array(pixels.length);
  for (let i = 0; i < pixels.length; i += 4) {
    lanes.forEach((lane, channel) => (rgba[i + channel] = pixels[i + lane]));
  }
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", rgba));
  return {
    kind: String.fromCharCode(bytes[0], bytes[1]),
    width: fields.getInt32(18, true),
    height: fields.getInt32(22, true),
    bits: fields.getUint16(28, true),
    lanes: [...lanes].sort(),
    digest: Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join(""),
  };
}

describe("clicks play the game as the desktop does", () => {
  let context;

  test("the start screen, a mode, a level and its taps match the desktop frame for frame", async () => {
    const page = await stage.open({ args: pageSteps });
    context = page.context();
    const matched = await playAndCompare(page, {
      steps: stage.desktop.taps,
      frames: levelFrames,
      shots: stage.desktop.shots,
    });
    assert.ok(matched.length >= levelFrames / every - 1);
    // The level's result reaches the browser's storage.
    await page.waitForFunction(() => !Module.storage.saving && Module.storage.saved > 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // The same taps through the menus again: the mode and level choice show the finished
  // level, as the desktop shows them with the progress its bot stored.
  test("a level finished before a reload shows its stars after it", async () => {
    assert.ok(context, "the level was played");
    const again = await desktopMenusAgain(stage.scratch, stage.desktop);
    const page = await stage.open({ args: pageSteps, context });
    const matched = await playAndCompare(page, again);
    const before = [];
    for (const frame of matched) {
      const first = await compareWith(
        await fs.readFile(desktopFrame(again.shots, frame)),
        desktopFrame(stage.desktop.shots, frame),
        { keep: false },
      );
      before.push(first.unmatchedShare);
    }
    assert.ok(
      before.some((share) => share > mostUnmatched),
      "some menu shows the progress, so it differs from the first run's",
    );
    assert.deepEqual(page.errors, []);
  });
});

test("with touch emulation a tap on a tile pops its group, as a click does", async () => {
  const page = await stage.open({ args: pageSteps, touch: true });
  // Headless Chromium lets sound start by itself; a person's browser holds it back until
  // the first touch, as here.
  const sound = () => page.evaluate(() => Module.SDL2.audioContext.state);
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await sound(), "suspended");
  const frames = firstBoardTap(stage.desktop) + 4 * every + 1;
  const matched = await playAndCompare(page, {
    steps: stage.desktop.taps,
    frames,
    shots: stage.desktop.shots,
    touch: true,
  });
  assert.equal(await sound(), "running", "the first touch started the sound");
  assert.ok(matched.some((frame) => frame > firstBoardTap(stage.desktop)), "frames after the board's taps");
  assert.deepEqual(page.errors, []);
});

test("the back key on the mode choice closes the game, and the page says so", async () => {
  const page = await stage.open({ args: pageSteps });
  // The start screen leads to the mode choice with its first tap.
  const [start] = stage.desktop.taps;
  await replay(page, { steps: [start], frames: start.frame + 2 * every });
  await page.keyboard.press("Escape");
  const frames = await runFrames(page, every);
  assert.ok(frames < start.frame + 3 * every, "the frames stopped");
  assert.equal(await runFrames(page, every), frames);
  assert.match(await page.locator("#message").innerText(), /closed/);
  assert.deepEqual(page.errors, []);
});

test("the canvas is a picture named by the screen in play, through the menus, a level and a pause", async () => {
  const page = await stage.open({ args: pageSteps });
  const canvas = page.locator("#canvas");
  const labels = [];
  const checkpoints = [];
  for (let frame = 30; frame < levelFrames; frame += 30) {
    checkpoints.push(frame);
  }
  await replay(page, {
    steps: stage.desktop.taps,
    frames: levelFrames,
    checkpoints,
    async atCheckpoint() {
      const label = await canvas.getAttribute("aria-label");
      if (labels.at(-1) !== label) {
        labels.push(label);
      }
    },
  });
  const screens = labels.map((label) => label.replace(/\d+/g, "N"));
  const [first, second, third] = screens.filter((label, i) => label !== screens[i - 1]);
  assert.deepEqual([first, second, third], ["Start screen", "Mode choice", "Level choice of Easy"]);
  const clock = labels
    .map((label) => /^Level 1 of Easy: score (\d+) of (\d+), (\d+) seconds? left$/.exec(label))
    .filter(Boolean);
  assert.ok(clock.length >= 20, `the clock in the label: ${labels.join(" | ")}`);
  assert.ok(clock.every((now, i) => i === 0 || Number(now[3]) <= Number(clock[i - 1][3])));
  assert.ok(labels.some((label) => /^Level 1 of Easy passed: score \d+ of \d+$/.test(label)), "passed");
  assert.match(labels.at(-1), /^Level 2 of Easy: /);

  await setHidden(page, true);
  await setHidden(page, false);
  await runFrames(page, 1);
  await page.getByRole("img", { name: "Paused" }).waitFor();
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("a program script that does not load says so in the status line and offers to play again", async () => {
  const context = await stage.browser.newContext();
  await context.route(/poprush\.\w+\.js$/, (route) => route.fulfill({ status: 404, body: "" }));
  const page = await context.newPage();
  collectErrors(page);
  await page.goto(stage.server.url);
  const status = page.getByRole("status").filter({ hasText: "could not be loaded" });
  await status.waitFor();
  assert.equal(await page.getByRole("button").innerText(), "Play again");
  assert.ok(page.errors.every((error) => /404/.test(error)), page.errors.join("\n"));
  await context.close();
});

test("a first visit that cannot keep the game for offline play says so in a line", async () => {
  const context = await stage.browser.newContext();
  const cdp = await context.newCDPSession(await context.newPage());
  const origin = new URL(stage.server.url).origin;
  await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
  const page = await stage.open({ context });
  await page.locator("#notes p", { hasText: "Offline play could not be set up" }).waitFor();
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("with less motion asked for, the page's own movements stop", async () => {
  for (const reducedMotion of ["no-preference", "reduce"]) {
    const context = await stage.browser.newContext({ reducedMotion });
    const page = await context.newPage();
    await page.goto(stage.server.url);
    await gameRuns(page);
    await page.evaluate(() => note("a line"));
    const line = page.locator("#notes p", { hasText: "a line" });
    const animation = await line.evaluate((element) => getComputedStyle(element).animationName);
    assert.equal(animation, reducedMotion === "reduce" ? "none" : "note-in", reducedMotion);
    await context.close();
  }
});
