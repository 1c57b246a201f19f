// The desktop program's bot run that the browser tests play again in the page: the bot
// plays the menus and one level headless, writing its taps down and saving a screenshot
// every `every` frames, and the page plays the same taps and must show the same frames.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before } from "node:test";

import {
  compareWith,
  desktopFrame,
  launchBrowser,
  openGame,
  readTaps,
  replay,
  runDesktop,
  scratchFolder,
  seedTime,
  servePage,
  writeTaps,
} from "./harness.mjs";

// The start screen, the menus, a level of 30 s, its result and the start of the next one.
export const levelFrames = 2400;
// The desktop saves a screenshot every `every` frames, and the page is compared at each.
export const every = 60;
// The share of pixels that may match nothing near them: the edges of small turned
// particles, which the two renderers cover differently (about 0.5% at the busiest).
export const mostUnmatched = 0.01;
/// The program's arguments for a page that runs frames only when asked, on the bot's seed.
export const pageSteps = ["--page-steps", "--seed-time", seedTime];

/// The bot's run in `scratch`: { shots, data, taps } (its screenshots, its data folder with
/// the level's result, its taps).
export async function desktopBotRun(scratch) {
  const desktop = {
    shots: path.join(scratch, "desktop"),
    data: path.join(scratch, "desktop-data"),
  };
  const tapsFile = path.join(scratch, "taps.txt");
  await runDesktop(desktop.data, [
    "--bot", "--record", tapsFile, "--frames", String(levelFrames),
    "--every", String(every), "--screenshot-dir", desktop.shots,
  ]);
  desktop.taps = await readTaps(tapsFile);
  return desktop;
}

/// What a test file that plays the bot's run again stands on, made before the file's tests
/// and ended after them: { scratch, server, browser, desktop }, its scratch folder `name`, the
/// page served, a browser and the bot's run, there once the tests run; and `open(options)`,
/// a page of the game served there (openGame's options).
export function botStage(name) {
  const stage = {
    open: (options) => openGame(stage.browser, stage.server.url, options),
  };
  before(async () => {
    stage.scratch = await scratchFolder(name);
    stage.server = await servePage();
    stage.browser = await launchBrowser();
    stage.desktop = await desktopBotRun(stage.scratch);
  });
  after(async () => {
    await stage.browser?.close();
    await stage.server?.close();
  });
  return stage;
}

/// The desktop's screenshots, in `scratch`, of `steps` (script lines) over `frames` frames
/// at `size`: the folder that holds them.
export async function desktopScriptRun(
  scratch, name, steps, frames, { every = 30, size = "480x800" } = {},
) {
  const shots = path.join(scratch, name);
  const script = path.join(scratch, `${name}.txt`);
  await fs.writeFile(script, steps.join("\n") + "\n");
  await runDesktop(path.join(scratch, `${name}-data`), [
    "--script", script, "--frames", String(frames), "--every", String(every),
    "--size", size, "--screenshot-dir", shots,
  ]);
  return shots;
}

/// The bot's taps of its run `desktop` before `frame`, as script lines.
export function botTapsBefore(desktop, frame) {
  return desktop.taps.filter((s) => s.frame < frame).map((s) => `${s.frame} tap ${s.x} ${s.y}`);
}

/// Plays the bot's taps of its run `desktop` on `page` (started with --page-steps) up to
/// `frame`, with clicks or, when `touch`, touches.
export function replayBotUntil(page, desktop, frame, touch = false) {
  return replay(page, { steps: desktop.taps.filter((s) => s.frame < frame), frames: frame, touch });
}

/// The frame of the bot's first tap on a board.
export function firstBoardTap(desktop) {
  const tap = desktop.taps.find((step) => step.mark === "board");
  assert.ok(tap, "the bot reached a board");
  return tap.frame;
}

/// The bot's taps through the menus again, on the desktop with the progress its first run
/// stored, up to its first board tap: { steps, frames, shots }, the screenshots showing the
/// finished level in the menus.
export async function desktopMenusAgain(scratch, desktop) {
  const menus = desktop.taps.filter((step) => step.frame < firstBoardTap(desktop));
  const again = {
    steps: menus,
    frames: firstBoardTap(desktop) + 1,
    shots: path.join(scratch, "again"),
  };
  const data = path.join(scratch, "again-data");
  const script = path.join(scratch, "menus.txt");
  await fs.cp(desktop.data, data, { recursive: true });
  await writeTaps(script, menus);
  await runDesktop(data, [
    "--script", script, "--frames", String(again.frames), "--every", String(every),
    "--screenshot-dir", again.shots,
  ]);
  return again;
}

/// Asserts that the canvas of `page` shows the desktop's screenshot `expected`, each pixel
/// within `tolerance` per channel of one near it.
export async function assertShows(page, expected, what, tolerance = 8) {
  const canvas = await page.locator("#canvas").screenshot();
  const result = await compareWith(canvas, expected, { tolerance });
  assert.ok(
    result.unmatchedShare <= mostUnmatched,
    `${what}: ${(100 * result.unmatchedShare).toFixed(2)}% of the canvas differs from ` +
      `${expected} (pixelmatch: ${result.pixelmatchCount} pixels)`,
  );
}

function checkpointsUpTo(last) {
  const frames = [];
  for (let frame = every; frame <= last; frame += every) {
    frames.push(frame);
  }
  return frames;
}

/// Plays `steps` for `frames` frames on `page` and compares the canvas with the
/// screenshots in `shots` after every checkpoint; returns the frames that matched.
export async function playAndCompare(page, { steps, frames, shots, touch = false }) {
  const matched = [];
  await replay(page, {
    steps,
    frames,
    touch,
    checkpoints: checkpointsUpTo(frames - 1),
    async atCheckpoint(frame) {
      await assertShows(page, desktopFrame(shots, frame), `frame ${frame}`);
      matched.push(frame);
    },
  });
  return matched;
}
