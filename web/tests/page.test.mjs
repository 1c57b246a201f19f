// The game's page in a real headless Chromium, served on 127.0.0.1, against the desktop
// program. The desktop's bot plays the menus and one level headless and writes its taps
// down; the page plays the same taps with real clicks or touches, a frame at a time, and
// its canvas must show what the desktop's screenshots show.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import {
  compareWith,
  desktopFrame,
  launchBrowser,
  openGame,
  readTaps,
  replay,
  runDesktop,
  runFrames,
  scratchFolder,
  seedTime,
  servePage,
  writeTaps,
} from "./harness.mjs";

// The start screen, the menus, a level of 30 s, its result and the start of the next one.
const levelFrames = 2400;
// The desktop saves a screenshot every `every` frames, and the page is compared at each.
const every = 60;
// The share of pixels that may match nothing near them: the edges of small turned
// particles, which the two renderers cover differently (about 0.5% at the busiest).
const mostUnmatched = 0.01;
const pageSteps = ["--page-steps", "--seed-time", seedTime];

let scratch;
let server;
let browser;
let desktop; // the bot's run: { shots, data, taps }

before(async () => {
  scratch = await scratchFolder("page");
  server = await servePage();
  browser = await launchBrowser();
  desktop = {
    shots: path.join(scratch, "desktop"),
    data: path.join(scratch, "desktop-data"),
    tapsFile: path.join(scratch, "taps.txt"),
  };
  await runDesktop(desktop.data, [
    "--bot", "--record", desktop.tapsFile, "--frames", String(levelFrames),
    "--every", String(every), "--screenshot-dir", desktop.shots,
  ]);
  desktop.taps = await readTaps(desktop.tapsFile);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

function checkpointsUpTo(last) {
  const frames = [];
  for (let frame = every; frame <= last; frame += every) {
    frames.push(frame);
  }
  return frames;
}

/// Plays the desktop's taps for `frames` frames on `page` and compares the canvas with
/// the screenshots in `shots` after every checkpoint; returns the frames that matched.
async function playAndCompare(page, { steps, frames, shots, touch = false }) {
  const matched = [];
  const canvas = page.locator("#canvas");
  await replay(page, {
    steps,
    frames,
    touch,
    checkpoints: checkpointsUpTo(frames - 1),
    async atCheckpoint(frame) {
      const result = await compareWith(await canvas.screenshot(), desktopFrame(shots, frame));
      assert.ok(
        result.unmatchedShare <= mostUnmatched,
        `frame ${frame}: ${(100 * result.unmatchedShare).toFixed(2)}% of the canvas differs ` +
          `from ${desktopFrame(shots, frame)} (pixelmatch: ${result.pixelmatchCount} pixels)`,
      );
      matched.push(frame);
    },
  });
  return matched;
}

function firstBoardTap() {
  const tap = desktop.taps.find((step) => step.mark === "board");
  assert.ok(tap, "the bot reached a board");
  return tap.frame;
}

test("the page loads, draws its first frame and goes on drawing, with no console error", async () => {
  const page = await openGame(browser, server.url);
  await page.waitForFunction(() => Module.firstFrameAt !== undefined);
  const frames = await page.evaluate(() => Module._poprush_frame_count());
  await page.waitForFunction((n) => Module._poprush_frame_count() >= n + 30, frames);
  assert.ok(await page.locator("#message").isHidden(), "the loading bar has gone");
  const box = await page.locator("#canvas").boundingBox();
  assert.deepEqual([box.width, box.height], [480, 800], "the phone view fills the window");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

describe("clicks play the game as the desktop does", () => {
  let context;

  test("the start screen, a mode, a level and its taps match the desktop frame for frame", async () => {
    const page = await openGame(browser, server.url, { args: pageSteps });
    context = page.context();
    const matched = await playAndCompare(page, {
      steps: desktop.taps,
      frames: levelFrames,
      shots: desktop.shots,
    });
    assert.ok(matched.length >= levelFrames / every - 1);
    // The level's result reaches the browser's storage.
    await page.waitForFunction(() => !Module.storage.copying && Module.storage.copies > 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // The same taps through the menus again: the mode and level choice show the finished
  // level, as the desktop shows them with the progress its bot stored.
  test("a level finished before a reload shows its stars after it", async () => {
    assert.ok(context, "the level was played");
    const menus = desktop.taps.filter((step) => step.frame < firstBoardTap());
    const frames = firstBoardTap() + 1;
    const again = {
      shots: path.join(scratch, "again"),
      data: path.join(scratch, "again-data"),
      script: path.join(scratch, "menus.txt"),
    };
    await fs.cp(desktop.data, again.data, { recursive: true });
    await writeTaps(again.script, menus);
    await runDesktop(again.data, [
      "--script", again.script, "--frames", String(frames), "--every", String(every),
      "--screenshot-dir", again.shots,
    ]);
    const page = await openGame(browser, server.url, { args: pageSteps, context });
    const matched = await playAndCompare(page, { steps: menus, frames, shots: again.shots });
    const before = [];
    for (const frame of matched) {
      const first = await compareWith(
        await fs.readFile(desktopFrame(again.shots, frame)),
        desktopFrame(desktop.shots, frame),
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
  const page = await openGame(browser, server.url, { args: pageSteps, touch: true });
  // Headless Chromium lets sound start by itself; a person's browser holds it back until
  // the first touch, as here.
  const sound = () => page.evaluate(() => Module.SDL2.audioContext.state);
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await sound(), "suspended");
  const frames = firstBoardTap() + 4 * every + 1;
  const matched = await playAndCompare(page, {
    steps: desktop.taps,
    frames,
    shots: desktop.shots,
    touch: true,
  });
  assert.equal(await sound(), "running", "the first touch started the sound");
  assert.ok(matched.some((frame) => frame > firstBoardTap()), "frames after the board's taps");
  assert.deepEqual(page.errors, []);
});

test("the back key on the mode choice closes the game, and the page says so", async () => {
  const page = await openGame(browser, server.url, { args: pageSteps });
  // The start screen leads to the mode choice with its first tap.
  const [start] = desktop.taps;
  await replay(page, { steps: [start], frames: start.frame + 2 * every });
  await page.keyboard.press("Escape");
  const frames = await runFrames(page, every);
  assert.ok(frames < start.frame + 3 * every, "the frames stopped");
  assert.equal(await runFrames(page, every), frames);
  assert.match(await page.locator("#message").innerText(), /closed/);
  assert.deepEqual(page.errors, []);
});
