// The page around the game: it downloads the game's module and assets with a loading bar
// that counts their bytes, starts the game, sizes the canvas to the screen at the screen's
// own pixels, lives by a phone's rules (hidden is the background, with the sound paused;
// the back gesture is the back key), and registers the service worker that keeps the app
// for offline use. index.html names the build's files in this script's data attributes.
"use strict";

const files = document.currentScript.dataset;
const canvas = document.getElementById("canvas");
const phone = document.getElementById("phone");
const message = document.getElementById("message");

// Shows `text` over the game, with a button to start again when `again`.
function say(text, again) {
  document.getElementById("status").textContent = text;
  document.getElementById("again").hidden = !again;
  message.hidden = false;
}
document.getElementById("again").addEventListener("click", () => location.reload());

// The bytes of the module and the assets as they arrive, and of the program's script once
// it is in; the bar is full when all of them are.
const download = { loaded: 0, total: Number(files.moduleBytes) + Number(files.assetsBytes) };
const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
function showProgress() {
  const percent = Math.min(100, (100 * download.loaded) / download.total).toFixed(1);
  document.getElementById("filled").style.width = percent + "%";
  document.getElementById("loading").setAttribute("aria-valuenow", percent);
  document.getElementById("count").textContent =
    `${megabytes(download.loaded)} of ${megabytes(download.total)} MB`;
}
showProgress();

// The loading screen goes with the game's first frame, drawn in the same animation frame.
function endLoading() {
  requestAnimationFrame(() => (document.getElementById("loading").hidden = true));
}

// The response of `url`, its body counted into the download as it streams in.
async function fetchCounted(url) {
  const response = await fetch(url);
  if (!response.ok) {
    throw new Error(`${url}: ${response.status} ${response.statusText}`);
  }
  const counter = new TransformStream({
    transform(chunk, controller) {
      download.loaded += chunk.byteLength;
      showProgress();
      controller.enqueue(chunk);
    },
  });
  return new Response(response.body.pipeThrough(counter), { headers: response.headers });
}

// Whether the game runs, and whether it has closed itself (the back key on the mode choice).
let gameRunning = false;
let gameEnded = false;

var Module = {
  canvas: canvas,
  // Tests hand the program its arguments through poprushArguments.
  arguments: window.poprushArguments || [],
  print: console.log.bind(console),
  printErr: console.warn.bind(console),
  // The game decodes its own pictures and sounds.
  noImageDecoding: true,
  noAudioDecoding: true,
  onGameStarted() {
    gameRunning = true;
    fitCanvas();
    followOrientation();
    endLoading();
  },
  onGameEnded() {
    gameEnded = true;
    say("The game has closed.", true);
  },
  // Emscripten's abort, as when a picture cannot be decoded.
  onAbort(what) {
    say("The game stopped: " + what, true);
  },
};

// The largest 3:5 box inside the safe area; the canvas's backing store has the screen's
// pixels of it, and the game's view maps its 480 x 800 design units onto them.
function fitCanvas() {
  const screen = document.getElementById("screen");
  const style = getComputedStyle(screen);
  const width = screen.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const height =
    screen.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
  const cssWidth = Math.min(width, (height * 3) / 5);
  const cssHeight = (cssWidth * 5) / 3;
  phone.style.width = `${cssWidth}px`;
  phone.style.height = `${cssHeight}px`;
  if (gameRunning) {
    const ratio = window.devicePixelRatio || 1;
    Module._poprush_resize(Math.round(cssWidth * ratio), Math.round(cssHeight * ratio));
  }
}
fitCanvas();
window.addEventListener("resize", fitCanvas);

// A phone held sideways shows the game too small to play: a picture asks to turn it upright,
// and the game waits behind it in the background, as when the page is hidden, until the
// phone is upright again. A tablet on its side, taller than any phone, plays as it is.
const sideways = matchMedia(
  "(orientation: landscape) and (pointer: coarse) and (max-height: 540px)",
);
function followOrientation() {
  document.body.classList.toggle("sideways", sideways.matches);
  if (gameRunning && !gameEnded) {
    Module._poprush_hold_in_background(sideways.matches ? 1 : 0);
  }
}
followOrientation();
sideways.addEventListener("change", followOrientation);

canvas.addEventListener("contextmenu", (event) => event.preventDefault());
canvas.addEventListener("webglcontextlost", (event) => {
  event.preventDefault();
  say("The graphics were lost.", true);
});
window.addEventListener("error", (event) => say("The game stopped: " + event.message, true));

// The back gesture of an installed app goes back in the page's history: an entry of the
// game's own above the page catches it, and each time it is taken back the game gets its
// back key and the entry is put back. Once the game has closed itself, back leaves the page.
// The entry is made at the first touch, as browsers skip entries made without one.
function holdBack() {
  if (!gameEnded && !history.state?.poprush) {
    history.pushState({ poprush: true }, "");
  }
}
window.addEventListener("popstate", () => {
  if (gameRunning && !gameEnded) {
    Module._poprush_back_key();
    holdBack();
  }
});

// Browsers keep sound off until a person touches the page; the first touch, click or key
// starts the sound that the game opened. While the page is hidden, the page holds it.
let soundHeld = false;
function soundContext() {
  return Module.SDL2 && Module.SDL2.audioContext;
}
function firstTouch() {
  const context = soundContext();
  if (context && context.state === "suspended" && !soundHeld) {
    context.resume();
  }
  holdBack();
}
["touchend", "mousedown", "keydown"].forEach((name) => {
  document.addEventListener(name, firstTouch, true);
});

// A hidden page is an app in the background: the game stops its frames and pauses a level
// (WebPage.cpp), and the sound stops here, as a phone stops an app's sound.
document.addEventListener("visibilitychange", () => {
  const context = soundContext();
  if (document.hidden && context && context.state === "running") {
    soundHeld = true;
    context.suspend();
  } else if (!document.hidden && soundHeld) {
    soundHeld = false;
    context.resume();
  }
});

// The module compiles as it streams in; the assets must be whole before the program's
// script runs, as Emscripten's loader asks for them as soon as it starts.
async function start() {
  const compiled = WebAssembly.compileStreaming(fetchCounted(files.module));
  const assets = await (await fetchCounted(files.assets)).arrayBuffer();
  Module.getPreloadedPackage = () => assets;
  Module.instantiateWasm = (imports, receive) => {
    compiled
      .then((module) => WebAssembly.instantiate(module, imports).then((i) => receive(i, module)))
      .catch((error) => say("The game could not start: " + error.message, true));
    return {};
  };
  await compiled;
  const script = document.createElement("script");
  script.src = files.program;
  document.body.appendChild(script);
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn("service worker not registered:", error.message);
    });
  }
}
start().catch((error) => {
  console.warn("download failed:", error.message);
  say("The game could not be loaded. Check the connection and try again.", true);
});
