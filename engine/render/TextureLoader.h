#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Size.h"

namespace engine {

class Texture2D;

/// What the engine needs from the platform to turn files into pictures: the
/// desktop implements it with SDL_image and SDL_ttf, and headless tests use the
/// same loaders without a window.
class TextureLoader {
public:
    virtual ~TextureLoader() = default;

    /// The loader in use, or null before one is installed.
    static TextureLoader* getInstance();
    /// Installs `loader` (not owned; null uninstalls).
    static void setInstance(TextureLoader* loader);

    /// Loads the image at the absolute `path`; returns an autoreleased texture,
    /// or null after logging one line naming the file.
    virtual Texture2D* loadTexture(const std::string& path) = 0;
    /// Starts decoding the image at the absolute `path` on another thread, so that a later
    /// loadTexture() of it waits for what is left, if anything; that call still makes the
    /// texture and reports a failure. A loader without threads decodes in loadTexture().
    virtual void startLoading(const std::string& path) { (void)path; }
    /// Renders `text` (UTF-8) with the TrueType font at `fontPath` and `fontSize`
    /// in `color`; returns an autoreleased texture exactly the size of the text,
    /// or null after logging one line naming the font.
    virtual Texture2D* renderText(const std::string& fontPath, float fontSize,
                                  const std::string& text, const Color3B& color) = 0;
};

}  // namespace engine
