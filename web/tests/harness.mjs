// What the browser tests share: the page served on 127.0.0.1, headless Chromium, the
// desktop program's headless runs, real clicks and touches on the canvas, and picture
// comparison.
import { execFile, spawn } from "node:child_process";
import { accessSync, constants } from "node:fs";
import fs from "node:fs/promises";
import http from "node:http";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

import pixelmatch from "pixelmatch";
import { chromium } from "playwright-core";
import { PNG } from "pngjs";

/// The repository's root.
export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
/// The built app, the folder a server serves, and the linked program it was made of.
export const webDir = process.env.POPRUSH_WEB_DIR ?? path.join(root, "build/web/app");
export const programDir = path.join(webDir, "../web");
export const nativeProgram =
  process.env.POPRUSH_NATIVE ?? path.join(root, "build/dev/desktop/poprush");

/// The design size of the game, which is also the canvas's size in pixels.
export const design = { width: 480, height: 800 };
/// The wall clock that seeds new boards in every run, the page's and the desktop's.
export const seedTime = "1700000000";

const nginxConfig = path.join(root, "web/nginx/poprush.conf");

/// A free TCP port on 127.0.0.1 (free when asked; nothing else here takes ports at random).
async function freePort() {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, "127.0.0.1", resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

/// Debian's nginx serving `dir` (the built app unless told) on 127.0.0.1 at a free port,
/// with the shipped configuration; only its port and its folder are this run's. Its
/// `stop()` ends it, as a server going away does (the network off), and `start()` brings
/// it back on the same port.
/// With `accessLog`, nginx writes each response's bytes on the wire and its path there.
/// With `folder` ("games/poprush"), the app is served under that folder of the site, as the
/// configuration's comment tells. With `keepErrors`, errors are kept by their names as the
/// files are, as a careless host or a cache in front of the server does.
export async function servePage({ dir = webDir, accessLog, folder, keepErrors = false } = {}) {
  const port = await freePort();
  const scratch = await fs.mkdtemp(path.join(os.tmpdir(), "poprush-nginx-"));
  let root = dir;
  let site = (await fs.readFile(nginxConfig, "utf8"))
    .replace(/^\s*listen \[::\]:80;\n/m, "")
    .replace("listen 80;", `listen 127.0.0.1:${port};`);
  if (folder) {
    root = path.join(scratch, "site");
    await fs.mkdir(path.dirname(path.join(root, folder)), { recursive: true });
    await fs.symlink(dir, path.join(root, folder));
    site = site.replace("location / {", `location /${folder}/ {`);
  }
  site = site.replace("root /srv/poprush;", `root ${root};`);
  if (keepErrors) {
    site = site.replace("Cache-Control $poprush_cache_control", "Cache-Control $poprush_cache_by_name");
  }
  await fs.writeFile(path.join(scratch, "site.conf"), site);
  const temp = ["client_body", "proxy", "fastcgi", "uwsgi", "scgi"]
    .map((name) => `${name}_temp_path ${scratch}/${name};`)
    .join(" ");
  await fs.writeFile(
    path.join(scratch, "nginx.conf"),
    `daemon off; master_process off; pid ${scratch}/nginx.pid; error_log ${scratch}/error.log;
events {}
http { ${accessLog ? `log_format wire "$bytes_sent $uri"; access_log ${accessLog} wire;` : "access_log off;"} ${temp} include ${scratch}/site.conf; }
`,
  );
  return serve({
    port,
    url: `http://127.0.0.1:${port}/${folder ? `${folder}/` : ""}`,
    dir,
    scratch,
    command: ["nginx", "-p", scratch, "-c", path.join(scratch, "nginx.conf")],
  });
}

/// A plain static host serving `dir` on 127.0.0.1 at a free port, as `./play --web` and many
/// others do: Python's, which sends each file with its Last-Modified and no Cache-Control, so
/// that browsers keep files for as long as they guess. Run and stopped as servePage's.
export async function serveFiles(dir) {
  const port = await freePort();
  return serve({
    port,
    url: `http://127.0.0.1:${port}/`,
    dir,
    command: ["python3", "-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", dir],
  });
}

/// A server of `command` answering on `port`, with servePage's start(), stop() and close(),
/// which also removes its `scratch` folder if it has one.
async function serve({ port, url, dir, scratch, command }) {
  let child;
  const server = {
    url,
    dir,
    async start() {
      child = spawn(command[0], command.slice(1), { stdio: ["ignore", "ignore", "pipe"] });
      let output = "";
      child.stderr.on("data", (data) => (output += data));
      const exited = new Promise((resolve) => child.once("exit", resolve));
      for (let i = 0; i < 100; ++i) {
        if (await answers(port)) {
          return;
        }
        if (child.exitCode !== null) {
          break;
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      child.kill("SIGKILL");
      await exited;
      throw new Error(`${command[0]} did not start: ${output}`);
    },
    async stop() {
      const exited = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await exited;
    },
    async close() {
      if (child?.exitCode === null) {
        await server.stop();
      }
      if (scratch) {
        await fs.rm(scratch, { recursive: true, force: true });
      }
    },
  };
  await server.start();
  return server;
}

/// Whether something answers HTTP on 127.0.0.1:`port`.
function answers(port) {
  return new Promise((resolve) => {
    const request = http.get({ host: "127.0.0.1", port, path: "/" }, (response) => {
      response.resume();
      resolve(true);
    });
    request.on("error", () => resolve(false));
  });
}

/// The Chromium to drive: $CHROMIUM, else the first chromium on the PATH.
export function findChromium() {
  const names = process.env.CHROMIUM ? [process.env.CHROMIUM] : ["chromium", "chromium-browser"];
  for (const name of names) {
    const candidates = name.includes("/")
      ? [name]
      : (process.env.PATH ?? "").split(":").map((dir) => path.join(dir, name));
    for (const candidate of candidates) {
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error("no Chromium: install Debian's chromium or set CHROMIUM");
}

/// Chromium's switches for every run: WebGL on its software rasteriser, nothing that
/// reaches out of the machine.
export const chromiumSwitches = [
  "--enable-unsafe-swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-quic",
  "--no-first-run",
];

/// Headless Chromium (Playwright adds --no-sandbox itself).
export function launchBrowser() {
  return chromium.launch({ executablePath: findChromium(), args: chromiumSwitches });
}

/// A phone: 412 x 915 CSS pixels at a device pixel ratio of 2.625, touch, mobile.
export const phone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
};

/// A narrower phone: 360 x 780 CSS pixels at a device pixel ratio of 3, touch, mobile.
export const smallPhone = {
  viewport: { width: 360, height: 780 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

/// Headless Chromium on the profile folder `profile`, kept from one launch to the next as
/// a person's browser keeps its own (service workers, caches, IndexedDB), with the
/// game's canvas at 480 x 800 CSS pixels unless `device` says otherwise.
export function launchProfile(profile, device = { viewport: design, deviceScaleFactor: 1 }) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    args: chromiumSwitches,
    ...device,
  });
}

/// A page of the game in its own browser context (its own storage) or in `context`,
/// with the canvas at 480 x 800 CSS pixels; `args` go to the program. Its console errors
/// and uncaught exceptions are collected in page.errors.
export async function openGame(browser, url, { args = [], touch = false, context } = {}) {
  context ??= await browser.newContext({
    viewport: design,
    deviceScaleFactor: 1,
    hasTouch: touch,
  });
  await context.addInitScript((list) => {
    window.poprushArguments = list;
  }, args);
  const page = await context.newPage();
  collectErrors(page);
  await page.goto(url);
  await gameRuns(page);
  return page;
}

/// Collects the console errors and uncaught exceptions of `page` in page.errors.
export function collectErrors(page) {
  page.errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") {
      page.errors.push(message.text());
    }
  });
  page.on("pageerror", (error) => page.errors.push(error.message));
}

/// Waits until the game of `page` runs.
export function gameRuns(page) {
  return page.waitForFunction(() => window.Module?.calledRun, null, { timeout: 60000 });
}

/// The files of the game's data folder in `page`, as the game sees them: name -> contents.
export function dataFiles(page) {
  return page.evaluate(() =>
    Object.fromEntries(
      FS.readdir("/data")
        .filter((name) => !name.startsWith("."))
        .map((name) => [name, FS.readFile(`/data/${name}`, { encoding: "utf8" })]),
    ),
  );
}

/// Makes `page` hidden or shown as a browser does when its tab goes out of sight or comes
/// back (headless Chromium keeps every page visible): the document's state and its event.
export function setHidden(page, hidden) {
  return page.evaluate((isHidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => isHidden });
    Object.defineProperty(document, "visibilityState", {
      configurable: true,
      get: () => (isHidden ? "hidden" : "visible"),
    });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

/// Runs `count` frames of a page started with --page-steps; returns the frames run so far.
export function runFrames(page, count) {
  return page.evaluate((n) => Module._poprush_run_frames(n), count);
}

/// Taps the design point `point` on the canvas with the mouse, or a finger when `touch`.
export async function tap(page, point, touch = false) {
  const box = await page.locator("#canvas").boundingBox();
  const x = box.x + (point.x * box.width) / design.width;
  const y = box.y + ((design.height - point.y) * box.height) / design.height;
  if (touch) {
    await page.touchscreen.tap(x, y);
  } else {
    await page.mouse.click(x, y);
  }
}

/// The program's arguments for a page that plays `level` of `mode` straight, with the bot on
/// the seed of every run, a frame at a time when asked.
export function botLevel(mode, level = 1) {
  return ["--page-steps", "--bot", "--mode", String(mode), "--level", String(level), "--seed-time", seedTime];
}

/// Runs frames of `page` (started with --page-steps and a bot) until the record file of
/// `mode` changes, a level's result, and the save it starts has ended.
export function playUntilSaved(page, mode) {
  return page.evaluate(async (file) => {
    const read = () => (FS.analyzePath(file).exists ? FS.readFile(file, { encoding: "utf8" }) : null);
    const before = read();
    for (let frames = 0; read() === before; frames += 60) {
      if (frames > 4000) {
        throw new Error(`${file} unchanged after ${frames} frames`);
      }
      Module._poprush_run_frames(60);
    }
    for (let waited = 0; waited === 0 || Module.storage.saving; waited += 20) {
      if (waited > 10000) {
        throw new Error(`the save of ${file} did not end`);
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }, `/data/mode0${mode}.dat`);
}

/// Plays the script `steps` on a page started with --page-steps for `frames` frames, with
/// real clicks or touches, as the desktop program plays a script: a step of frame F comes
/// after F frames. After every frame count in `checkpoints` (before that frame's steps)
/// it calls `atCheckpoint(frame)`.
export async function replay(page, { steps, frames, checkpoints = [], atCheckpoint, touch }) {
  const events = [
    ...checkpoints.map((frame) => ({ frame, checkpoint: true })),
    ...steps.filter((step) => step.frame < frames),
  ].sort((a, b) => a.frame - b.frame || (b.checkpoint ?? 0) - (a.checkpoint ?? 0));
  let done = 0;
  for (const event of events) {
    done = await runFrames(page, event.frame - done);
    if (done !== event.frame) {
      throw new Error(`the page ran ${done} frames where ${event.frame} were due`);
    }
    if (event.checkpoint) {
      await atCheckpoint(done);
    } else {
      await tap(page, event, touch);
    }
  }
  return runFrames(page, frames - done);
}

/// Reads a script of taps ("FRAME tap X Y  # comment"), as the desktop program writes
/// with --record.
export async function readTaps(file) {
  const text = await fs.readFile(file, "utf8");
  return text
    .split("\n")
    .filter((line) => line.trim() !== "")
    .map((line) => {
      const [frame, kind, x, y] = line.split("#")[0].trim().split(/\s+/);
      if (kind !== "tap") {
        throw new Error(`${file}: only taps are replayed: ${line}`);
      }
      return { frame: Number(frame), x: Number(x), y: Number(y), mark: line.split("#")[1]?.trim() };
    });
}

/// Writes `steps` as a script the desktop program reads.
export function writeTaps(file, steps) {
  return fs.writeFile(file, steps.map((s) => `${s.frame} tap ${s.x} ${s.y}\n`).join(""));
}

/// Runs the desktop program headless with `args`, a fixed seed and its own data folder
/// `dataDir`; resolves with its output.
export async function runDesktop(dataDir, args) {
  const all = ["--headless", "--seed-time", seedTime, "--data-dir", dataDir, ...args];
  const { stdout, stderr } = await promisify(execFile)(nativeProgram, all, {
    maxBuffer: 64 << 20,
  });
  return stdout + stderr;
}

/// An empty folder `name` for a test file's pictures and data, in build/web-tests, kept
/// after the run so that a failure can be looked at.
export async function scratchFolder(name) {
  const base = process.env.POPRUSH_WEB_SCRATCH ?? path.join(root, "build/web-tests");
  const folder = path.join(base, name);
  await fs.rm(folder, { recursive: true, force: true });
  await fs.mkdir(folder, { recursive: true });
  return folder;
}

/// The desktop program's screenshot after `frame` frames in `dir`.
export function desktopFrame(dir, frame) {
  return path.join(dir, `frame-${String(frame).padStart(6, "0")}.png`);
}

// Two renderers draw the same frame: SDL's software one on the desktop, WebGL in the
// browser. They pick neighbouring texels at the edges of scaled pictures and cover the
// edges of small turned ones differently, so a pixel matches when a pixel at most one
// step away in the other picture is within `tolerance` in every channel.
function unmatchedPixels(a, b, tolerance) {
  const { width, height } = a;
  const near = (i, j) =>
    [0, 1, 2].every((c) => Math.abs(a.data[i + c] - b.data[j + c]) <= tolerance);
  let unmatched = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      let found = false;
      for (let dy = -1; dy <= 1 && !found; ++dy) {
        for (let dx = -1; dx <= 1 && !found; ++dx) {
          const nx = x + dx;
          const ny = y + dy;
          found = nx >= 0 && ny >= 0 && nx < width && ny < height &&
            near(4 * (y * width + x), 4 * (ny * width + nx));
        }
      }
      unmatched += found ? 0 : 1;
    }
  }
  return unmatched;
}

/// Compares the canvas's picture (PNG bytes) with the PNG file `expected`: the share of
/// pixels that match nothing near them within `tolerance` per channel, either way round,
/// and the pixels that pixelmatch tells apart. Unless `keep` is false, the canvas picture
/// and pixelmatch's picture of the differences are kept beside `expected`.
export async function compareWith(canvasPng, expected, { tolerance = 8, keep = true } = {}) {
  const actual = PNG.sync.read(canvasPng);
  const wanted = PNG.sync.read(await fs.readFile(expected));
  const { width, height } = wanted;
  if (actual.width !== width || actual.height !== height) {
    throw new Error(`canvas ${actual.width}x${actual.height}, ${expected} ${width}x${height}`);
  }
  const diff = new PNG({ width, height });
  const pixelmatchCount = pixelmatch(actual.data, wanted.data, diff.data, width, height, {
    threshold: 0.1,
  });
  const unmatched = Math.max(
    unmatchedPixels(actual, wanted, tolerance),
    unmatchedPixels(wanted, actual, tolerance),
  );
  if (keep) {
    const base = expected.replace(/\.png$/, "");
    await fs.writeFile(`${base}-canvas.png`, canvasPng);
    await fs.writeFile(`${base}-diff.png`, PNG.sync.write(diff));
  }
  return { unmatchedShare: unmatched / (width * height), pixelmatchCount };
}
