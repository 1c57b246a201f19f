// Runs in the page before the game. The game keeps its progress in /data, an
// IndexedDB-backed file system: read from the browser's storage before main starts,
// copied back after every write (web/WebPage.cpp calls storage.copy()). Its assets
// are packed into the page's /assets (web/CMakeLists.txt).
var dataDir = "/data";
Module.arguments = ["--data-dir", dataDir, "--assets-dir", "/assets"].concat(
  Module.arguments || []
);

Module.storage = {
  copying: false,
  again: false,
  copies: 0,
  // One copy at a time: a write during a copy asks for one more when it is done, so the
  // last write always reaches the browser's storage and no two copies overlap.
  copy: function () {
    var storage = Module.storage;
    if (storage.copying) {
      storage.again = true;
      return;
    }
    storage.copying = true;
    FS.syncfs(false, function done(error) {
      if (error) {
        err("storage: progress not saved in the browser: " + error);
      }
      if (storage.again) {
        storage.again = false;
        FS.syncfs(false, done);
        return;
      }
      storage.copying = false;
      storage.copies += 1;
    });
  },
};

// The page may size the canvas once the game runs, and say that the game has closed itself
// (the back key on the mode choice).
Module.onGameStarted = Module.onGameStarted || function () {};
Module.onGameEnded = Module.onGameEnded || function () {};

Module.noteFrame = function () {
  if (Module.firstFrameAt === undefined) {
    Module.firstFrameAt = performance.now();
  }
};

Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir(dataDir);
  FS.mount(IDBFS, {}, dataDir);
  addRunDependency("storage");
  FS.syncfs(true, function (error) {
    if (error) {
      err("storage: saved progress not read: " + error);
    }
    removeRunDependency("storage");
  });
});
