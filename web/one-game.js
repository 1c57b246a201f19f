// One game per browser profile: two windows playing at once would each store its own
// progress over the other's. A page plays only while it holds the game, an exclusive Web Lock,
// which it takes before it reads the stored progress. A page that finds the game held says so
// and offers to play there; asked on a BroadcastChannel, the page that plays stops, saves,
// lets go and says the game moved, and the asking page then reads the progress afresh and
// starts. Where the browser has no Web Locks, a handshake on the channel does the same.
Module.oneGame = (() => {
  const name = "Pop Rush";
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(name) : null;
  // While this page plays: stops it, then lets the game go.
  let handOver = null;

  // Stops the game here for good: no frame runs, nothing more is saved.
  async function stop() {
    Module.preMainLoop = () => false;
    await Module.storage.saves.handOver();
    Module.onMovedAway();
  }

  function hear(kind, listener) {
    const heard = ({ data }) => data.kind === kind && listener(data);
    channel.addEventListener("message", heard);
    return () => channel.removeEventListener("message", heard);
  }

  // `ask` once, however often the player presses.
  function once(ask) {
    let asked = false;
    return () => {
      if (!asked) {
        asked = true;
        ask();
      }
    };
  }

  // A Web Lock is held for as long as the promise its callback returns is pending.
  function takeLock(busy) {
    return new Promise((resolve) => {
      const play = () => {
        resolve();
        return new Promise((release) => (handOver = () => stop().then(release)));
      };
      navigator.locks.request(name, { ifAvailable: true }, (lock) => {
        if (lock) {
          return play();
        }
        busy(
          once(() => {
            channel.postMessage({ kind: "yield" });
            navigator.locks.request(name, play);
          }),
        );
        return null;
      });
    });
  }

  // Without Web Locks, a page that plays answers every claim with "playing"; of two pages
  // claiming at once, the one with the smaller number plays. A page asked to yield says
  // "gone" once it has; one that closed says nothing, so a page that asked claims again after
  // a while in any case.
  const claimWait = 250;
  const goneWait = 3000;
  function takeByHandshake(busy) {
    return new Promise((resolve) => {
      const play = () => {
        const stopAnswering = hear("claim", () => channel.postMessage({ kind: "playing" }));
        handOver = () => {
          stopAnswering();
          return stop().then(() => channel.postMessage({ kind: "gone" }));
        };
        resolve();
      };
      const claimAgain = () => {
        let waiting = null;
        const stopHearing = hear("gone", () => {
          clearTimeout(waiting);
          stopHearing();
          claim();
        });
        waiting = setTimeout(() => {
          stopHearing();
          claim();
        }, goneWait);
        channel.postMessage({ kind: "yield" });
      };
      const claim = () => {
        const mine = Math.random();
        let beaten = false;
        const stopHearingPlaying = hear("playing", () => (beaten = true));
        const stopHearingClaims = hear("claim", ({ number }) => {
          if (number < mine) {
            beaten = true;
          } else {
            channel.postMessage({ kind: "playing" });
          }
        });
        channel.postMessage({ kind: "claim", number: mine });
        setTimeout(() => {
          stopHearingPlaying();
          stopHearingClaims();
          if (beaten) {
            busy(once(claimAgain));
          } else {
            play();
          }
        }, claimWait);
      };
      claim();
    });
  }

  if (channel) {
    hear("yield", () => {
      if (handOver) {
        handOver();
        handOver = null;
      }
    });
  }

  return {
    /// Resolves once this page holds the game. While another page holds it, `busy(playHere)`
    /// is called, and `playHere()` asks that page to let go.
    take(busy) {
      if (!channel) {
        return Promise.resolve();
      }
      return navigator.locks ? takeLock(busy) : takeByHandshake(busy);
    },
  };
})();
