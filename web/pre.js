// Runs in the page before the game. The game keeps its progress in /data, in memory, filled
// from the browser's storage before main starts and saved back after its writes
// (web/saves.js), once this page holds the game (web/one-game.js). Its assets are packed into
// the page's /assets (web/CMakeLists.txt).
Module.arguments = ["--data-dir", Module.storage.saves.dataDir, "--assets-dir", "/assets"].concat(
  Module.arguments || []
);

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
  // The masks of a BMP's red, green, blue and alpha for each order of a pixel's bytes.
  masks: {
    RGBA: [0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000],
    BGRA: [0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000],
  },
  // Unpremultiplied, colours as stored: the picture's own bytes.
  exactly: { premultiplyAlpha: "none", colorSpaceConversion: "none" },
  decode: function (bytes) {
    var pictures = Module.pictures;
    if (typeof ImageDecoder !== "function") {
      return pictures.throughWebGL(bytes);
    }
    var options = Object.assign({ data: bytes, type: "image/webp" }, pictures.exactly);
    var decoder = new ImageDecoder(options);
    return decoder.decode().then(function (decoded) {
      var frame = decoded.image;
      var masks = pictures.masks[frame.format];
      if (!masks) {
        frame.close();
        decoder.close();
        return pictures.throughWebGL(bytes);
      }
      var file = pictures.bmp(frame.visibleRect.width, frame.visibleRect.height, masks);
      return frame.copyTo(file.pixels).then(function () {
        frame.close();
        decoder.close();
        return file.bytes;
      });
    });
  },
  // Where the browser has no image decoder of its own (WebCodecs), a picture's pixels come
  // back through a WebGL texture, of a context kept while pictures are in hand. A 2D canvas
  // would not do: it keeps its pixels premultiplied, which rounds the colour of every pixel
  // that is not solid.
  gl: null,
  pending: 0,
  throughWebGL: function (bytes) {
    var pictures = Module.pictures;
    pictures.pending += 1;
    var blob = new Blob([bytes], { type: "image/webp" });
    return createImageBitmap(blob, pictures.exactly)
      .then(function (bitmap) {
        var file = pictures.bmp(bitmap.width, bitmap.height, pictures.masks.RGBA);
        pictures.readPixels(bitmap, file.pixels);
        bitmap.close();
        return file.bytes;
      })
      .finally(function () {
        pictures.pending -= 1;
        if (pictures.pending === 0 && pictures.gl) {
          pictures.gl.getExtension("WEBGL_lose_context").loseContext();
          pictures.gl = null;
        }
      });
  },
  // A texture takes the bitmap as it was made, and its pixels are read back the first row
  // on top.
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
  // A BMP of a 32-bit picture, rows from the top, its bytes in the order `masks` say; its
  // `pixels` are to be filled in.
  bmp: function (width, height, masks) {
    var headers = 14 + 108;
    var bytes = new Uint8Array(headers + width * height * 4);
    var fields = new DataView(bytes.buffer);
    bytes.set([0x42, 0x4d]);
    fields.setUint32(2, bytes.length, true);
    fields.setUint32(10, headers, true);
    fields.setUint32(14, 108, true);
    fields.setInt32(18, width, true);
    fields.setInt32(22, -height, true);
    fields.setUint16(26, 1, true);
    fields.setUint16(28, 32, true);
    fields.setUint32(30, 3, true);
    fields.setUint32(34, width * height * 4, true);
    masks.forEach(function (mask, i) {
      fields.setUint32(54 + 4 * i, mask, true);
    });
    return { bytes: bytes, pixels: bytes.subarray(headers) };
  },
};

// The page may size the canvas once the game runs, and say that the game has closed itself
// (the back key on the mode choice), name the screen in play (web/ScreenLabel.h), and say
// that another window holds the game (with the way to ask for it), that the game moved to
// another window, and that progress could not be saved.
Module.onGameStarted = Module.onGameStarted || function () {};
Module.onGameEnded = Module.onGameEnded || function () {};
Module.onScreenLabel = Module.onScreenLabel || function () {};
Module.onOtherWindow = Module.onOtherWindow || function () {};
Module.onMovedAway = Module.onMovedAway || function () {};
Module.onSaveFailed = Module.onSaveFailed || function () {};

Module.noteFrame = function () {
  if (Module.firstFrameAt === undefined) {
    Module.firstFrameAt = performance.now();
  }
};

Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir(Module.storage.saves.dataDir);
  addRunDependency("storage");
  Module.oneGame
    .take(Module.onOtherWindow)
    .then(Module.storage.saves.load)
    .then(function () {
      removeRunDependency("storage");
    });
});
