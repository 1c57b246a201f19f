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

// Shows `text` over the game, with the button `offer` ({ label, act }) if given.
let offered = null;
function say(text, offer) {
  document.getElementById("status").textContent = text;
  const button = document.getElementById("offer");
  button.hidden = !offer;
  button.textContent = offer ? offer.label : "";
  offered = offer;
  message.hidden = false;
}
document.getElementById("offer").addEventListener("click", () => offered.act());
const playAgain = { label: "Play again", act: () => location.reload() };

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
    startedHere();
  },
  onGameEnded() {
    gameEnded = true;
    say("The game has closed.", playAgain);
  },
  // The canvas is a picture to screen readers, labelled with the screen in play.
  onScreenLabel(text) {
    canvas.setAttribute("aria-label", text || "Pop Rush");
  },
  // Emscripten's abort, as when a picture cannot be decoded.
  onAbort(what) {
    say("The game stopped: " + what, playAgain);
  },
  onOtherWindow(playHere) {
    say("Pop Rush is open in another window", {
      label: "Play here",
      act() {
        message.hidden = true;
        playHere();
      },
    });
  },
  onMovedAway() {
    soundContext()?.suspend();
    say("Pop Rush moved to another window", { label: "Play here", act: () => location.reload() });
  },
  onSaveFailed: note,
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
  say("The graphics were lost.", playAgain);
});
window.addEventListener("error", (event) => say("The game stopped: " + event.message, playAgain));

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
      .catch((error) => say("The game could not start: " + error.message, playAgain));
    return {};
  };
  await compiled;
  const script = document.createElement("script");
  script.src = files.program;
  script.onerror = () => notLoaded(new Error(`${files.program} did not load`));
  document.body.appendChild(script);
  keepForOffline();
}
function notLoaded(error) {
  console.warn("download failed:", error.message);
  say("The game could not be loaded. Check the connection and try again.", playAgain);
}
start().catch(notLoaded);

// A line at the top of the game for what the player should know but need not act on; it goes
// by itself.
const noteTime = 8000;
function note(text) {
  const line = document.createElement("p");
  line.textContent = text;
  document.getElementById("notes").append(line);
  setTimeout(() => line.remove(), noteTime);
}

// The service worker keeps the app for offline use; when it cannot (no service worker in this
// browser, too little storage, a file of the build that the server did not send), a line says
// so. An update that fails leaves the build already kept, so only a first one is told.
const offlineNote = "Offline play could not be set up: the game needs the network to start";
async function keepForOffline() {
  if (!("serviceWorker" in navigator)) {
    note(offlineNote);
    return;
  }
  try {
    const registration = await navigator.serviceWorker.register("sw.js");
    if (registration.active) {
      return;
    }
    const worker = registration.installing ?? registration.waiting;
    if (!worker) {
      note(offlineNote);
      return;
    }
    worker.addEventListener("statechange", () => worker.state === "redundant" && note(offlineNote));
  } catch (error) {
    console.warn("service worker not registered:", error.message);
    note(offlineNote);
  }
}

// A build that started from the worker's cache is whole, so the worker may let the caches of
// earlier builds go.
function startedHere() {
  const program = new URL(files.program, location.href).href;
  navigator.serviceWorker?.controller?.postMessage({ started: program });
}
