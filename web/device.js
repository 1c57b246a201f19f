// Runs in the page before the game: the phone's senses that web/WebDevice.cpp calls. A
// vibration where the browser can vibrate, and the screen kept awake while the game wishes
// it: the browser lets a wake lock go when the page is hidden, so it is asked for again
// when the page is shown while the wish holds. Without these interfaces the game plays the
// same, without them.
Module.device = {
  awake: false, // the game's wish
  lock: null, // the wake lock held
  asking: false, // a request is on its way
  vibrate: function (pattern) {
    if (typeof navigator.vibrate === "function") {
      navigator.vibrate(pattern);
    }
  },
  keepScreenAwake: function (awake) {
    Module.device.awake = awake;
    Module.device.followWish();
  },
  // Holds a lock while the wish holds and the page is in sight, and none otherwise.
  followWish: function () {
    var device = Module.device;
    var wanted = device.awake && !document.hidden;
    if (!wanted && device.lock) {
      var lock = device.lock;
      device.lock = null;
      lock.release();
    } else if (wanted && !device.lock && !device.asking && navigator.wakeLock) {
      device.asking = true;
      navigator.wakeLock.request("screen").then(device.took, function (error) {
        device.asking = false;
        console.warn("the screen may dim: no wake lock: " + error.message);
      });
    }
  },
  took: function (lock) {
    var device = Module.device;
    device.asking = false;
    device.lock = lock;
    lock.addEventListener("release", function () {
      if (device.lock === lock) {
        device.lock = null;
      }
    });
    device.followWish(); // the wish may have gone while the lock was on its way
  },
};
document.addEventListener("visibilitychange", function () {
  Module.device.followWish();
});
