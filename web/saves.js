// The game's progress in the browser's storage. The game keeps its files in /data, in memory,
// and calls Module.storage.save() after each write (web/WebPage.cpp); all that it wrote in one
// turn of the page is saved as one IndexedDB transaction, so the records and the settings of
// a level's end are stored together or not at all. A save writes only the files that differ
// from what is stored and deletes nothing, so it never undoes what another window stored.
// A save that fails is kept: the next save and the page going out of sight try it again, on a
// new connection when the browser closed the old one, and the player is told once.
//
// The files are stored as the page has always stored them (Emscripten's IndexedDB file
// system): the database "/data", its store "FILE_DATA", one record per file under its path,
// { timestamp, mode, contents }. Progress of every earlier build is found so.

Module.storage = {
  saving: false, // a save is under way
  saved: 0, // the saves made
  save: () => Module.storage.saves.soon(),
};

Module.storage.saves = (() => {
  const dataDir = "/data";
  const database = { name: dataDir, version: 21, store: "FILE_DATA" };
  const told = {
    full: "Progress could not be saved: the browser's storage is full",
    cleared: "Progress could not be saved: the browser's storage was cleared",
    failed: "Progress could not be saved: the browser's storage failed",
    unread: "Progress could not be read from the browser's storage, so nothing is saved",
  };

  // What the store holds, as far as this page knows: path -> contents.
  const stored = new Map();
  let opening = null; // the promise of the open connection
  let losses = 0; // the connections lost so far: a save of an earlier one counts for nothing
  let running = null; // the promise of the saves under way
  let wanted = false; // a save asked for since the last one began
  let queued = false; // a save waits for the end of this turn
  let ended = false; // the page no longer saves: it has handed the game over, or never read it
  const toldAlready = new Set();

  function tell(kind) {
    if (!toldAlready.has(kind)) {
      toldAlready.add(kind);
      err(`storage: ${told[kind]}`);
      Module.onSaveFailed(told[kind]);
    }
  }

  // The browser closes the connection when the site's data is cleared, and another page
  // asks it closed to delete the database: either way nothing stored may be left, so every
  // file is saved again at the next save.
  function lost() {
    opening = null;
    losses += 1;
    stored.clear();
    tell("cleared");
  }

  function connection() {
    if (!opening) {
      opening = new Promise((resolve, reject) => {
        const request = indexedDB.open(database.name, database.version);
        request.onupgradeneeded = () => {
          const db = request.result;
          const store = db.objectStoreNames.contains(database.store)
            ? request.transaction.objectStore(database.store)
            : db.createObjectStore(database.store);
          if (!store.indexNames.contains("timestamp")) {
            store.createIndex("timestamp", "timestamp", { unique: false });
          }
        };
        request.onsuccess = () => {
          const db = request.result;
          db.onclose = lost;
          db.onversionchange = () => {
            db.close();
            lost();
          };
          resolve(db);
        };
        request.onerror = () => reject(request.error);
      });
      opening.catch(() => (opening = null));
    }
    return opening;
  }

  // Settles with the end of `transaction`: a request that fails also aborts it.
  function finished(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onabort = () => reject(transaction.error || new DOMException("", "AbortError"));
      transaction.onerror = (event) => reject(event.target.error);
    });
  }

  function sameBytes(a, b) {
    return a !== undefined && a.length === b.length && a.every((byte, i) => byte === b[i]);
  }

  // The game's writable directory holds files only.
  function changedFiles() {
    return FS.readdir(dataDir)
      .map((name) => ({ path: `${dataDir}/${name}`, stat: FS.stat(`${dataDir}/${name}`) }))
      .filter(({ stat }) => FS.isFile(stat.mode))
      .map((file) => Object.assign(file, { contents: FS.readFile(file.path) }))
      .filter((file) => !sameBytes(stored.get(file.path), file.contents));
  }

  async function saveChanges() {
    const files = changedFiles();
    if (files.length === 0) {
      return;
    }
    const connections = losses;
    try {
      const db = await connection();
      const transaction = db.transaction(database.store, "readwrite");
      const store = transaction.objectStore(database.store);
      files.forEach(({ path, stat, contents }) => {
        store.put({ timestamp: stat.mtime, mode: stat.mode, contents }, path);
      });
      await finished(transaction);
      if (connections === losses) {
        files.forEach((file) => stored.set(file.path, file.contents));
      }
      Module.storage.saved += 1;
    } catch (error) {
      failed(error);
    }
  }

  function failed(error) {
    if (error.name === "QuotaExceededError") {
      tell("full");
    } else if (error.name === "InvalidStateError" || error.name === "AbortError") {
      // The connection was closing or the store went from under the transaction.
      lost();
    } else {
      err(`storage: ${error.name}: ${error.message}`);
      tell("failed");
    }
  }

  async function saveWhileWanted() {
    Module.storage.saving = true;
    while (wanted && !ended) {
      wanted = false;
      await saveChanges();
    }
    Module.storage.saving = false;
    running = null;
  }

  // Saves what differs from the store now; resolves once that and any save asked for in the
  // meantime are done (or failed, and kept for the next).
  function save() {
    wanted = true;
    running = running || saveWhileWanted();
    return running;
  }

  async function load() {
    try {
      const db = await connection();
      const store = db.transaction(database.store, "readonly").objectStore(database.store);
      const paths = store.getAllKeys();
      const records = store.getAll();
      await finished(store.transaction);
      paths.result.forEach((path, i) => place(path, records.result[i]));
    } catch (error) {
      // Saving over progress that is there but could not be read would lose it.
      err(`storage: saved progress not read: ${error}`);
      ended = true;
      tell("unread");
    }
  }

  // A file of the game's folder into memory. The folder's own record is no file, and what
  // is neither is left where it is.
  function place(path, record) {
    if (path === dataDir) {
      return;
    }
    const name = path.slice(dataDir.length + 1);
    const inFolder = path.startsWith(`${dataDir}/`) && !name.includes("/");
    if (inFolder && record && FS.isFile(record.mode) && record.contents instanceof Uint8Array) {
      FS.writeFile(path, record.contents);
      stored.set(path, record.contents);
    } else {
      err(`storage: the stored "${path}" is no file of the game's, so it is left as it is`);
    }
  }

  // A page going out of sight may never come back: what could not be saved is tried again.
  document.addEventListener("visibilitychange", () => document.hidden && save());
  window.addEventListener("pagehide", save);

  return {
    dataDir,
    load,
    // All that the game wrote in this turn of the page is saved as one.
    soon() {
      if (!queued && !ended) {
        queued = true;
        queueMicrotask(() => {
          queued = false;
          save();
        });
      }
    },
    // Saves what is unsaved, then saves nothing more: another window plays from now on.
    async handOver() {
      await save();
      ended = true;
    },
  };
})();
