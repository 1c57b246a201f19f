// Figures of the page (not a test): its download size, the time to its first frame in
// headless Chromium on 127.0.0.1, its frames per second while the bot plays a level, and
// the cost of a frame in the browser against the desktop program's on the same run.
// Usage: scripts/test-web builds the page first; then node bench.mjs [--loads N]
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import path from "node:path";
import { promisify } from "node:util";
import zlib from "node:zlib";

import {
  launchBrowser,
  nativeProgram,
  openGame,
  scratchFolder,
  seedTime,
  servePage,
  webDir,
} from "./harness.mjs";

const loads = Number(process.argv[process.argv.indexOf("--loads") + 1]) || 5;
// The bot's run from the start screen through one level and its result.
const runFrames = 2400;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function downloadSizes() {
  const rows = [];
  for (const name of ["poprush.html", "poprush.js", "poprush.wasm", "poprush.data"]) {
    const bytes = await fs.readFile(path.join(webDir, name));
    rows.push({ name, bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length });
  }
  rows.push({
    name: "page",
    bytes: rows.reduce((sum, row) => sum + row.bytes, 0),
    gzip: rows.reduce((sum, row) => sum + row.gzip, 0),
  });
  return rows;
}

/// Milliseconds from the start of navigation to the first frame, over fresh contexts.
async function firstFrameTimes(browser, url) {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const page = await openGame(browser, url);
    await page.waitForFunction(() => Module.firstFrameAt !== undefined);
    times.push(await page.evaluate(() => Module.firstFrameAt));
    await page.context().close();
  }
  return times;
}

/// Frames per second at the page's own pace while the bot plays, over ten seconds of play.
async function framesPerSecond(browser, url) {
  const page = await openGame(browser, url, { args: ["--bot", "--seed-time", seedTime] });
  await page.waitForFunction(() => Module._poprush_frame_count() > 400, null, { timeout: 60000 });
  const sample = () =>
    page.evaluate(() => ({ frames: Module._poprush_frame_count(), at: performance.now() }));
  const start = await sample();
  await page.waitForTimeout(10000);
  const end = await sample();
  await page.context().close();
  return ((end.frames - start.frames) * 1000) / (end.at - start.at);
}

/// Milliseconds a frame takes in the page when the page asks for frames as fast as they
/// come: the bot's whole run, drawn into WebGL, until the last frame's pixels are there.
async function browserFrameCost(browser, url) {
  const page = await openGame(browser, url, {
    args: ["--page-steps", "--bot", "--seed-time", seedTime],
  });
  const ms = await page.evaluate((frames) => {
    const gl = Module.canvas.getContext("webgl");
    const pixel = new Uint8Array(4);
    const start = performance.now();
    Module._poprush_run_frames(frames);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    return performance.now() - start;
  }, runFrames);
  await page.context().close();
  return ms / runFrames;
}

/// The same for the desktop program headless (SDL's software renderer): a run of all the
/// frames less a run of one, so that starting and stopping do not count.
async function nativeFrameCost() {
  const scratch = await scratchFolder();
  const timeRun = async (frames) => {
    const start = process.hrtime.bigint();
    await promisify(execFile)(nativeProgram, [
      "--headless", "--bot", "--seed-time", seedTime, "--frames", String(frames),
      "--data-dir", path.join(scratch, `data-${frames}-${start}`),
    ]);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const whole = [];
  const one = [];
  for (let i = 0; i < 3; ++i) {
    whole.push(await timeRun(runFrames));
    one.push(await timeRun(1));
  }
  return (median(whole) - median(one)) / (runFrames - 1);
}

const server = await servePage();
const browser = await launchBrowser();
try {
  console.log("download size (bytes, and gzip -9 as a server would send it):");
  for (const row of await downloadSizes()) {
    console.log(`  ${row.name.padEnd(14)} ${String(row.bytes).padStart(9)}  ${String(row.gzip).padStart(9)}`);
  }
  const times = await firstFrameTimes(browser, server.url);
  console.log(`time to first frame: median ${median(times).toFixed(0)} ms of ${loads} loads ` +
    `(${times.map((t) => t.toFixed(0)).join(", ")})`);
  console.log(`frames per second while the bot plays: ${(await framesPerSecond(browser, server.url)).toFixed(1)}`);
  const web = await browserFrameCost(browser, server.url);
  const native = await nativeFrameCost();
  console.log(`frame cost over the bot's ${runFrames}-frame run: browser ${web.toFixed(3)} ms, ` +
    `desktop headless ${native.toFixed(3)} ms; browser / desktop = ${(web / native).toFixed(2)}`);
} finally {
  await browser.close();
  await server.close();
}
