// Figures of the web app (not a test), each printed with its goal: the bytes on the wire of
// a first and a repeat visit, as nginx with the shipped configuration sends them; the time
// to the first frame on a first visit over a slow phone's network and CPU, and on a repeat
// visit offline; the frames per second during a level on that CPU; and the cost of a frame
// in the page against the desktop program's on the same bot run, as CPU time of each of
// Chromium's processes (the page's renderer and the GPU process apart; the desktop's
// reference is the release build when there is one).
// Usage: scripts/test-web builds the app first; then node bench.mjs [--loads N]
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import path from "node:path";
import { promisify } from "node:util";

import {
  gameRuns,
  launchBrowser,
  launchProfile,
  nativeProgram,
  openGame,
  root,
  scratchFolder,
  seedTime,
  servePage,
} from "./harness.mjs";

const loads = Number(process.argv[process.argv.indexOf("--loads") + 1]) || 5;
// The bot's run from the start screen through one level and its result.
const botFrames = 2400;
// A phone on a middling connection: 10 Mbit/s both ways, 40 ms round trips, a CPU four
// times slower than this machine's.
const slowNetwork = { offline: false, latency: 40, downloadThroughput: 1.25e6, uploadThroughput: 1.25e6 };
const slowCpu = 4;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/// What nginx sent since `from` bytes of its log: { bytes, files }.
async function sentSince(log, from) {
  const text = (await fs.readFile(log, "utf8")).slice(from);
  const lines = text.split("\n").filter(Boolean);
  return {
    bytes: lines.reduce((sum, line) => sum + Number(line.split(" ")[0]), 0),
    files: lines.map((line) => line.split(" ")[1]),
  };
}

async function logSize(log) {
  return (await fs.stat(log).catch(() => ({ size: 0 }))).size;
}

/// A page of the game on `context` with the slow phone's network and CPU (`throttle`), that
/// resolves with the milliseconds from navigation to the first frame.
async function timeToFirstFrame(context, url, throttle) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (throttle) {
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", slowNetwork);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowCpu });
  }
  await page.goto(url);
  await gameRuns(page);
  await page.waitForFunction(() => Module.firstFrameAt !== undefined, null, { timeout: 60000 });
  const ms = await page.evaluate(() => Module.firstFrameAt);
  return { page, ms };
}

/// First and repeat visits on fresh profiles: bytes on the wire, and the times to the first
/// frame (the first visit on the slow phone, the repeat one offline, with and without the
/// slow CPU).
async function visits(scratch) {
  const log = path.join(scratch, "access.log");
  const server = await servePage({ accessLog: log });
  const rows = { first: [], repeat: [], firstFrame: [], offline: [], offlineSlow: [] };
  try {
    for (let i = 0; i < loads; ++i) {
      const context = await launchProfile(path.join(scratch, `profile-${i}`));
      let from = await logSize(log);
      const first = await timeToFirstFrame(context, server.url, true);
      rows.firstFrame.push(first.ms);
      await first.page.waitForFunction(() => navigator.serviceWorker.controller?.state === "activated");
      await first.page.waitForTimeout(500);
      rows.first.push(await sentSince(log, from));
      await first.page.close();

      from = await logSize(log);
      const repeat = await timeToFirstFrame(context, server.url, false);
      await repeat.page.waitForTimeout(500);
      rows.repeat.push(await sentSince(log, from));
      await repeat.page.close();

      await server.stop();
      for (const [throttle, list] of [[false, rows.offline], [true, rows.offlineSlow]]) {
        const offline = await timeToFirstFrame(context, server.url, throttle);
        list.push(offline.ms);
        await offline.page.close();
      }
      await server.start();
      await context.close();
    }
  } finally {
    await server.close();
  }
  return rows;
}

/// The CPU seconds each kind of Chromium's processes ("renderer", "GPU", "browser", ...)
/// has spent since it started, summed over the processes of that kind.
async function cpuByProcess(cdp) {
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  const byKind = {};
  for (const { type, cpuTime } of processInfo) {
    byKind[type] = (byKind[type] ?? 0) + cpuTime;
  }
  return byKind;
}

/// Milliseconds of CPU per frame of each kind of process between `before` and `after`.
function cpuPerFrame(before, after, frames) {
  return Object.fromEntries(
    Object.keys(after).map((kind) => [kind, ((after[kind] - (before[kind] ?? 0)) * 1000) / frames]));
}

const perFrameText = (costs) =>
  Object.entries(costs)
    .map(([kind, ms]) => `${kind} ${ms.toFixed(3)} ms`)
    .join(", ");

/// Frames per second at the page's own pace while the bot plays a level, on the slow CPU,
/// and the CPU each kind of process spends a frame meanwhile: the slow-down is Chromium's
/// throttling of the page's renderer, which the GPU process does not share.
async function framesPerSecond(browser, url) {
  const page = await openGame(browser, url, {
    args: ["--bot", "--mode", "1", "--level", "1", "--seed-time", seedTime],
  });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowCpu });
  await page.waitForFunction(() => Module._poprush_frame_count() > 120, null, { timeout: 60000 });
  const sample = () =>
    page.evaluate(() => ({ frames: Module._poprush_frame_count(), at: performance.now() }));
  const processes = await browser.newBrowserCDPSession();
  const start = await sample();
  const cpuBefore = await cpuByProcess(processes);
  await page.waitForTimeout(10000);
  const end = await sample();
  const cpu = cpuPerFrame(cpuBefore, await cpuByProcess(processes), end.frames - start.frames);
  await page.context().close();
  return { fps: ((end.frames - start.frames) * 1000) / (end.at - start.at), cpu };
}

/// Milliseconds a frame takes in the page when the page asks for frames as fast as they
/// come: the bot's whole run, drawn into WebGL, until the last frame's pixels are there; by
/// the wall clock, and as CPU per frame of each kind of Chromium's processes.
async function browserFrameCost(browser, url) {
  const page = await openGame(browser, url, {
    args: ["--page-steps", "--bot", "--seed-time", seedTime],
  });
  const processes = await browser.newBrowserCDPSession();
  const cpuBefore = await cpuByProcess(processes);
  const ms = await page.evaluate((frames) => {
    const gl = Module.canvas.getContext("webgl");
    const pixel = new Uint8Array(4);
    const start = performance.now();
    Module._poprush_run_frames(frames);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    return performance.now() - start;
  }, botFrames);
  const cpu = cpuPerFrame(cpuBefore, await cpuByProcess(processes), botFrames);
  await page.context().close();
  return { ms: ms / botFrames, cpu };
}

/// The same for the desktop program headless (our software renderer), the release build when
/// there is one: a run of all the frames less a run of one, so that starting and stopping do
/// not count.
async function nativeFrameCost(scratch) {
  const release = path.join(root, "build/release/desktop/poprush");
  const program = process.env.POPRUSH_NATIVE ? nativeProgram : await fs.access(release).then(
    () => release, () => nativeProgram);
  const timeRun = async (frames) => {
    const start = process.hrtime.bigint();
    await promisify(execFile)(program, [
      "--headless", "--bot", "--seed-time", seedTime, "--frames", String(frames),
      "--data-dir", path.join(scratch, `data-${frames}-${start}`),
    ]);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const whole = [];
  const one = [];
  for (let i = 0; i < 3; ++i) {
    whole.push(await timeRun(botFrames));
    one.push(await timeRun(1));
  }
  return (median(whole) - median(one)) / (botFrames - 1);
}

const kb = (bytes) => `${(bytes / 1000).toFixed(0)} KB`;
const scratch = await scratchFolder("bench");
const rows = await visits(scratch);
const firstBytes = median(rows.first.map((r) => r.bytes));
const game = (files) => files.filter((f) => /\.(js|wasm|data|css)$/.test(f) && !f.endsWith("/sw.js"));
console.log(`first visit on the wire: ${kb(firstBytes)} (goal at most 1200 KB; x_goal ` +
  `${(firstBytes / 1.2e6).toFixed(2)}): ${rows.first[0].files.join(" ")}`);
const repeat = rows.repeat[0];
console.log(`repeat visit on the wire: ${kb(median(rows.repeat.map((r) => r.bytes)))}, ` +
  `${game(repeat.files).length} of the game's files (goal: none): ${repeat.files.join(" ") || "nothing"}`);
const report = (what, times, goal) =>
  console.log(`${what}: median ${median(times).toFixed(0)} ms of ${loads} (goal at most ${goal} ms; ` +
    `x_goal ${(median(times) / goal).toFixed(2)}): ${times.map((t) => t.toFixed(0)).join(", ")}`);
report("first frame, first visit, 10 Mbit/s, 40 ms, 4x CPU", rows.firstFrame, 3000);
report("first frame, repeat visit offline", rows.offline, 1000);
report("first frame, repeat visit offline, 4x CPU", rows.offlineSlow, 1000);

const server = await servePage();
const browser = await launchBrowser();
try {
  const { fps, cpu: slowCpuPerFrame } = await framesPerSecond(browser, server.url);
  console.log(`frames per second during a level, 4x CPU: ${fps.toFixed(1)} (goal at least 55; ` +
    `x_goal ${(fps / 55).toFixed(2)}); CPU a frame: ${perFrameText(slowCpuPerFrame)} (the ` +
    `slow-down throttles the page's renderer, not the GPU process)`);
  const web = await browserFrameCost(browser, server.url);
  const native = await nativeFrameCost(scratch);
  console.log(`frame cost over the bot's ${botFrames}-frame run: page ${web.ms.toFixed(3)} ms, ` +
    `desktop headless ${native.toFixed(3)} ms; x_desktop = ${(web.ms / native).toFixed(2)}; ` +
    `CPU a frame: ${perFrameText(web.cpu)}; the renderer's over the desktop's: ` +
    `${((web.cpu.renderer ?? 0) / native).toFixed(2)}`);
} finally {
  await browser.close();
  await server.close();
}
