#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/Renderer.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

struct PixelQuad;
struct PixelRect;
class RetainedFrame;
class SdlTexture;
class SoftwareCanvas;

/// Draws frames: the design area (480 x 800 by default) is stretched to the output on each
/// axis, also after the output changes size. On an offscreen picture the software renderer
/// (engine/softrender/) draws upright, turned, and mirrored and turned pictures and upright
/// fills itself, at the frame's end and only where it differs from the last frame
/// (RetainedFrame); everything else, and every draw onto a window, goes through SDL's
/// renderer: axis-aligned quads through its copy, turned rectangles through its turning
/// copy, skewed or mirrored-and-turned ones through its geometry call.
class SdlRenderer : public Renderer {
public:
    /// A software renderer onto an offscreen picture of `pixels` (no window needed);
    /// null after logging a line when SDL cannot make it.
    static std::unique_ptr<SdlRenderer> createOffscreen(const Size& pixels,
                                                        const Size& design = Size(480, 800));
    /// A renderer for `window` (not owned): SDL's accelerated one when there is one,
    /// else software; null after logging a line.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window,
                                                        const Size& design = Size(480, 800));
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame() override;
    void drawTexture(const Texture2D& texture, const Rect& source, const Quad& quad,
                     const Color4B& tint) override;
    void drawSolid(const Quad& quad, const Color4B& color) override;
    void endFrame() override;

    /// The output's size in pixels.
    Size getOutputSize() const;
    /// The name SDL gives its renderer ("software", "opengl", ...).
    std::string getName() const;
    /// Saves the last finished frame as a PNG at `path`; returns false after logging
    /// a line. A window's frame is kept for this only after keepNextFrame().
    bool savePng(const std::string& path);
    /// Makes the next endFrame() of a window renderer keep a copy of the frame for savePng.
    void keepNextFrame() { m_keepFrame = true; }
    /// The pixel the design point `point` lands on.
    Vec2 designToPixel(const Vec2& point) const;
    /// Whether an offscreen frame is drawn again only where it differs from the last (on
    /// by default; the pixels are the same either way) or always whole.
    void redrawOnlyWhatMoved(bool only);
    /// The last finished offscreen frame's pixels as 0xRRGGBB, rows from the top; empty for
    /// a window.
    std::vector<uint32_t> framePixels() const;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, const Size& design);

    PixelQuad toPixels(const Quad& quad) const;
    /// After each draw that SDL makes: what SDL drew is in the picture before the canvas
    /// draws again.
    void afterSdlDraw();
    /// The `source` of `data` (`textureSize` pixels) onto `quad` with SDL's renderer.
    void drawTextureWithSdl(SdlTexture& data, const Size& textureSize, const PixelRect& source,
                            const PixelQuad& quad, const Color4B& tint);
    void drawWithSdl(SDL_Texture* texture, const Size& textureSize, const SDL_Rect& source,
                     const PixelQuad& quad, const Color4B& tint);
    /// `quad` filled with `color` by SDL's renderer.
    void drawSolidWithSdl(const PixelQuad& quad, const Color4B& color);
    /// Copies the current picture into m_kept; false after logging a line.
    bool keepFrame();
    /// Fills `rect` with the translucent `color`; false when that needs SDL's blended fill.
    bool fillTranslucent(const SDL_Rect& rect, const Color4B& color);
    /// An opaque output-sized texture of `color`, made on first use and owned here.
    SDL_Texture* fillTexture(const Color4B& color);
    void dropFillTextures();

    SDL_Renderer* m_renderer;
    SDL_Surface* m_target;                     // the offscreen picture, null for a window
    std::unique_ptr<SoftwareCanvas> m_canvas;  // on m_target
    std::unique_ptr<RetainedFrame> m_frame;    // the offscreen frame's draws, on m_canvas
    SDL_Surface* m_kept = nullptr;
    bool m_keepFrame = false;
    Size m_design;
    float m_scaleX = 1;
    float m_scaleY = 1;
    Size m_fillSize;
    std::map<uint32_t, SDL_Texture*> m_fillTextures;  // by 0xRRGGBB
    // Expires when this renderer goes, telling textures that theirs went with it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace engine
