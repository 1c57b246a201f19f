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

// The page's pictures are packed as lossless WebP under the names the game loads
// (web/CMakeLists.txt): the browser decodes them, and the game finds in their place
// uncompressed BMPs of the same pixels, which SDL reads as they are.
Module.preloadPlugins = [].concat(Module.preloadPlugins || [], {
  canHandle: function (name) {
    return /\.png$/.test(name);
  },
  handle: function (bytes, name, onload) {
    Module.pictures.decode(bytes).then(onload, function (error) {
      abort('picture "' + name + '" not decoded: ' + error.message);
    });
  },
});

Module.pictures = {
  // One WebGL context reads the decoded pixels back, for as long as pictures are in hand.
  // A 2D canvas would not do: it keeps its pixels premultiplied, which rounds the colour
  // of every pixel that is not solid.
  gl: null,
  pending: 0,
  decode: function (bytes) {
    var pictures = Module.pictures;
    pictures.pending += 1;
    var blob = new Blob([bytes], { type: "image/webp" });
    var options = { premultiplyAlpha: "none", colorSpaceConversion: "none" };
    return createImageBitmap(blob, options)
      .then(function (bitmap) {
        var file = pictures.bmp(bitmap);
        bitmap.close();
        return file;
      })
      .finally(pictures.done);
  },
  done: function () {
    var pictures = Module.pictures;
    pictures.pending -= 1;
    if (pictures.pending === 0 && pictures.gl) {
      pictures.gl.getExtension("WEBGL_lose_context").loseContext();
      pictures.gl = null;
    }
  },
  // The BMP of `bitmap`: a 32-bit picture, rows from the top, its bytes in RGBA order as
  // its masks say.
  bmp: function (bitmap) {
    var width = bitmap.width;
    var height = bitmap.height;
    var headers = 14 + 108;
    var file = new Uint8Array(headers + width * height * 4);
    var fields = new DataView(file.buffer);
    file.set([0x42, 0x4d]);
    fields.setUint32(2, file.length, true);
    fields.setUint32(10, headers, true);
    fields.setUint32(14, 108, true);
    fields.setInt32(18, width, true);
    fields.setInt32(22, -height, true);
    fields.setUint16(26, 1, true);
    fields.setUint16(28, 32, true);
    fields.setUint32(30, 3, true);
    fields.setUint32(34, width * height * 4, true);
    [0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000].forEach(function (mask, i) {
      fields.setUint32(54 + 4 * i, mask, true);
    });
    Module.pictures.readPixels(bitmap, file.subarray(headers));
    return file;
  },
  // Uploads `bitmap` into a texture, as the bitmap was made (unpremultiplied, its colours as
  // stored), and reads its pixels into `pixels`, the first row on top.
  readPixels: function (bitmap, pixels) {
    var pictures = Module.pictures;
    pictures.gl = pictures.gl || document.createElement("canvas").getContext("webgl");
    var gl = pictures.gl;
    var texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    var framebuffer = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    gl.deleteFramebuffer(framebuffer);
    gl.deleteTexture(texture);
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
