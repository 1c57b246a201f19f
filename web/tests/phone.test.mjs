// The page on a phone and by a phone's rules: the canvas fills the screen at 3:5 and at the
// screen's pixels, a drag pages the level choice and moves nothing of the page, a page
// hidden during a level comes back paused with the clock where it was, and the back gesture
// is the back key. What the canvas shows is compared with the desktop program's screenshots
// of the same steps.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import { describe, test } from "node:test";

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
  compareWith,
  desktopFrame,
  phone,
  replay,
  runFrames,
  setHidden,
} from "./harness.mjs";

const stage = botStage("phone");

const desktopRun = (...args) => desktopScriptRun(stage.scratch, ...args);
const tapsBefore = (frame) => botTapsBefore(stage.desktop, frame);

// At a phone's pixels the pictures are scaled up more than twice, and along their edges
// WebGL's filtering and SDL's software scaling part further than at the design size.
const scaledTolerance = 48;

describe("the canvas fills the screen at 3:5, drawn at the screen's pixels", () => {
  const screens = [
    { name: "a phone, upright", device: phone, fills: "width" },
    {
      name: "a tablet on its side",
      device: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1.5, hasTouch: true },
      fills: "height",
    },
  ];
  for (const { name, device, fills } of screens) {
    test(name, async () => {
      const context = await stage.browser.newContext(device);
      const page = await stage.open({ context });
      await page.waitForFunction(() => Module.firstFrameAt !== undefined);
      const { box, backing, ratio } = await page.evaluate(() => ({
        box: canvas.getBoundingClientRect().toJSON(),
        backing: { width: canvas.width, height: canvas.height },
        ratio: devicePixelRatio,
      }));
      const { width, height } = device.viewport;
      if (fills === "width") {
        assert.ok(Math.abs(box.width - width) <= 1, `${box.width} of ${width}`);
      } else {
        assert.ok(Math.abs(box.height - height) <= 1, `${box.height} of ${height}`);
      }
      assert.ok(Math.abs(box.width / box.height - 3 / 5) < 0.002, `${box.width} x ${box.height}`);
      assert.ok(Math.abs(backing.width - box.width * ratio) <= 1, `${backing.width} pixels wide`);
      assert.ok(Math.abs(backing.height - box.height * ratio) <= 1, `${backing.height} high`);
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }

  test("at a phone's pixels the start screen is the desktop's at the same size", async () => {
    const context = await stage.browser.newContext(phone);
    const page = await stage.open({ context, args: pageSteps });
    await runFrames(page, 30);
    const size = await page.evaluate(() => `${canvas.width}x${canvas.height}`);
    const shots = await desktopRun("phone-start", [], 31, { size });
    await assertShows(page, desktopFrame(shots, 30), "the start screen", scaledTolerance);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

test("a drag across the level choice turns its page and neither scrolls nor zooms the page", async () => {
  const context = await stage.browser.newContext(phone);
  const page = await stage.open({ context, args: pageSteps });
  // The bot's taps lead to the level choice, which takes touches from frame 240.
  const start = 270;
  await replayBotUntil(page, stage.desktop, start, true);
  const drag = [];
  for (let i = 0; i <= 10; ++i) {
    drag.push({ frame: start + i, x: 400 - 32 * i, y: 400 });
  }
  const size = await page.evaluate(() => `${canvas.width}x${canvas.height}`);
  const lines = drag.map((p, i) => `${p.frame} ${i === 0 ? "down" : i === 10 ? "up" : "move"} ${p.x} ${p.y}`);
  const shots = await desktopRun("drag", [...tapsBefore(start), ...lines], start + 91, { size });
  const turned = await compareWith(
    await fs.readFile(desktopFrame(shots, start + 90)),
    desktopFrame(shots, start),
    { tolerance: scaledTolerance, keep: false },
  );
  assert.ok(turned.unmatchedShare > 0.05, "the desktop's drag turned the page");

  const cdp = await context.newCDPSession(page);
  const box = await page.locator("#canvas").boundingBox();
  const at = (p) => ({ x: box.x + (p.x * box.width) / 480, y: box.y + ((800 - p.y) * box.height) / 800 });
  for (let i = 0; i < drag.length; ++i) {
    const type = i === 0 ? "touchStart" : i === drag.length - 1 ? "touchEnd" : "touchMove";
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [at(drag[i])] });
    await runFrames(page, 1);
  }
  await runFrames(page, 90 - drag.length + 1);
  await assertShows(page, desktopFrame(shots, start + 90), "the level choice's second page", scaledTolerance);

  // A double tap beside the game zooms nothing either.
  await page.touchscreen.tap(200, 40);
  await page.touchscreen.tap(200, 40);
  const view = await page.evaluate(() => ({
    scrollX,
    scrollY,
    scale: visualViewport.scale,
    left: visualViewport.offsetLeft,
    top: visualViewport.offsetTop,
  }));
  assert.deepEqual(view, { scrollX: 0, scrollY: 0, scale: 1, left: 0, top: 0 });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("hidden during a level, the game stops; shown again, the level is paused where it was", async () => {
  const page = await stage.open({ args: pageSteps });
  const hiddenAt = 60 * Math.ceil((firstBoardTap(stage.desktop) + 300) / 60);
  await replayBotUntil(page, stage.desktop, hiddenAt);
  // The sound's state changes as the browser gets to it.
  const sound = (state) =>
    page.waitForFunction((s) => Module.SDL2.audioContext.state === s, state, { timeout: 5000 });
  await sound("running");

  await setHidden(page, true);
  assert.equal(await runFrames(page, 30), hiddenAt, "no frame runs in the background");
  await sound("suspended");
  await setHidden(page, false);
  await sound("running");
  await runFrames(page, 60);

  // The desktop pressing the level's pause button at the same frame shows the same.
  const shots = await desktopRun("paused", [...tapsBefore(hiddenAt), `${hiddenAt} tap 450 770`], hiddenAt + 61, { every: 60 });
  await assertShows(page, desktopFrame(shots, hiddenAt + 60), "the pause dialog");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

describe("the back gesture is the back key", () => {
  test("on the mode choice it closes the game; the page says so and starts it again", async () => {
    const page = await stage.open({ args: pageSteps });
    const [start] = stage.desktop.taps;
    await replay(page, { steps: [start], frames: start.frame + 120 });
    await page.goBack({ waitUntil: "commit" });
    const frames = await runFrames(page, 10);
    assert.equal(await runFrames(page, 10), frames, "the frames stopped");
    assert.match(await page.locator("#message").innerText(), /closed/);
    await page.locator("#offer").click();
    await page.waitForFunction(() => window.Module?.calledRun);
    assert.equal(await runFrames(page, 10), 10, "a new game runs");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test("on a level it does what the back key does there", async () => {
    const page = await stage.open({ args: pageSteps });
    const backAt = 60 * Math.ceil((firstBoardTap(stage.desktop) + 120) / 60);
    await replayBotUntil(page, stage.desktop, backAt);
    await page.goBack({ waitUntil: "commit" });
    await runFrames(page, 60);
    const shots = await desktopRun("back", [...tapsBefore(backAt), `${backAt} back`], backAt + 61, { every: 60 });
    await assertShows(page, desktopFrame(shots, backAt + 60), "the level after the back key");
    assert.equal(await page.evaluate(() => history.state?.poprush), true, "the next back is caught too");
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});
