#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlTexture.h"
#include "engine/backend/sdl/SdlTextureLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/backend/PictureFiles.h"
#include "tests/harness/TempDataDir.h"

using namespace engine;
using backendtest::Picture;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);

/// Draws a part of a texture on its content size, as a sprite does.
class PictureNode : public Node {
public:
    static PictureNode* create(Texture2D* texture, const Rect& source, const Color4B& tint) {
        auto* node = new PictureNode();
        node->m_texture = texture;
        node->m_source = source;
        node->m_tint = tint;
        node->setContentSize(source.size);
        node->autorelease();
        return node;
    }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override {
        const Size& size = getContentSize();
        renderer.drawTexture(*m_texture, m_source,
                             Quad::of(Rect(0, 0, size.width, size.height), nodeToWorld), m_tint);
    }

private:
    RefPtr<Texture2D> m_texture;
    Rect m_source;
    Color4B m_tint;
};

class SdlRendererTest : public ::testing::Test {
protected:
    SdlRendererTest() {
        // 20 x 20: the top half red, the bottom half blue (rows from the top).
        backendtest::writePng(dir.file("halves.png"), 20, 20,
                              {{Rect(0, 0, 20, 10), kRed}, {Rect(0, 10, 20, 10), kBlue}});
        halves = loader.loadTexture(dir.file("halves.png"));
        root = Node::create();
    }
    ~SdlRendererTest() override {
        root = RefPtr<Node>();
        halves = RefPtr<Texture2D>();
        AutoreleasePool::getInstance()->clear();
    }

    /// `root` drawn onto an offscreen picture of `pixels`, saved as a PNG and read back.
    Picture render(const Size& pixels = Size(480, 800)) {
        std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(pixels);
        EXPECT_NE(renderer, nullptr);
        renderer->beginFrame();
        root->visit(*renderer, AffineTransform());
        renderer->endFrame();
        std::string path = dir.file("frame.png");
        EXPECT_TRUE(renderer->savePng(path));
        return Picture(path);
    }
    PictureNode* addPicture(const Rect& source, const Vec2& at, const Color4B& tint = kWhite) {
        PictureNode* node = PictureNode::create(halves.get(), source, tint);
        node->setPosition(at);
        root->addChild(node);
        return node;
    }

    harness::TempDataDir dir;
    SdlTextureLoader loader;
    RefPtr<Texture2D> halves;
    RefPtr<Node> root;
};

TEST_F(SdlRendererTest, DrawsTexturePartsWithTheSourceOriginAtTheTopLeft) {
    addPicture(Rect(0, 0, 20, 20), Vec2(100, 100));   // pixels x 100-119, rows 680-699
    addPicture(Rect(0, 10, 20, 10), Vec2(200, 100));  // the bottom half only: rows 690-699
    Picture frame = render();
    ASSERT_TRUE(frame.isLoaded());
    EXPECT_EQ(frame.at(105, 682), kRed);
    EXPECT_EQ(frame.at(105, 697), kBlue);
    EXPECT_EQ(frame.at(205, 691), kBlue);
    EXPECT_EQ(frame.at(205, 698), kBlue);
    EXPECT_EQ(frame.at(205, 688), Color4B(0, 0, 0, 255)) << "cleared to black";
    EXPECT_EQ(frame.at(99, 690), Color4B(0, 0, 0, 255)) << "nothing left of the picture";
}

TEST_F(SdlRendererTest, DesignAreaFillsEveryOutputSizeOnEachAxis) {
    // Blue everywhere, red on the lower-left quarter of the design area.
    root->addChild(LayerColor::create(kBlue, 480, 800));
    root->addChild(LayerColor::create(kRed, 240, 400));
    const Size outputs[] = {Size(480, 800), Size(360, 600), Size(720, 1280), Size(1080, 2340),
                            Size(800, 480)};
    for (const Size& out : outputs) {
        Picture frame = render(out);
        ASSERT_TRUE(frame.isLoaded());
        int w = frame.getWidth(), h = frame.getHeight();
        std::string name = std::to_string(w) + "x" + std::to_string(h);
        EXPECT_EQ(w, out.width) << name;
        EXPECT_EQ(h, out.height) << name;
        EXPECT_EQ(frame.at(0, 0), kBlue) << name << ": no border at the top left";
        EXPECT_EQ(frame.at(w - 1, h - 1), kBlue) << name << ": no border at the bottom right";
        EXPECT_EQ(frame.at(0, h - 1), kRed) << name << ": the design origin is bottom left";
        EXPECT_EQ(frame.at(w / 2 - 1, h / 2), kRed) << name;
        EXPECT_EQ(frame.at(w / 2, h / 2), kBlue) << name << ": red ends at half the width";
        EXPECT_EQ(frame.at(w / 2 - 1, h / 2 - 1), kBlue) << name << ": red ends at half the height";
    }
}

TEST_F(SdlRendererTest, TintAppliesToItsDrawOnly) {
    root->addChild(LayerColor::create(kBlue, 480, 800));
    addPicture(Rect(0, 0, 20, 10), Vec2(0, 0), Color4B(120, 120, 120, 255));  // pressed grey
    addPicture(Rect(0, 0, 20, 10), Vec2(40, 0));  // the same texture untinted afterwards
    addPicture(Rect(0, 0, 20, 10), Vec2(80, 0), Color4B(255, 255, 255, 0));     // invisible
    addPicture(Rect(0, 0, 20, 10), Vec2(120, 0), Color4B(255, 255, 255, 128));  // half
    Picture frame = render();
    EXPECT_EQ(frame.at(5, 795), Color4B(120, 0, 0, 255));
    EXPECT_EQ(frame.at(45, 795), kRed) << "a tint must not stay on the shared texture";
    EXPECT_EQ(frame.at(85, 795), kBlue);
    Color4B half = frame.at(125, 795);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 127, 2);
}

TEST_F(SdlRendererTest, TranslucentFillsBlendTheirColourOverWhatIsBelow) {
    root->addChild(LayerColor::create(kWhite, 480, 800));
    // More colours than the renderer keeps fill pictures for, some of them twice.
    const Color4B fills[] = {{0, 0, 0, 150},   {255, 0, 0, 128},  {0, 255, 0, 128},
                             {0, 0, 255, 128}, {10, 20, 30, 200}, {90, 90, 0, 64},
                             {0, 90, 90, 32},  {1, 2, 3, 250},    {200, 0, 200, 100},
                             {0, 0, 0, 60},    {255, 0, 0, 10},   {40, 40, 40, 1}};
    int n = sizeof fills / sizeof fills[0];
    for (int i = 0; i < n; ++i) {
        LayerColor* band = LayerColor::create(fills[i], 40, 800);
        band->setPosition(40 * i, 0);
        root->addChild(band);
    }
    Picture frame = render();
    for (int i = 0; i < n; ++i) {
        const Color4B& f = fills[i];
        auto over = [&f](int c) { return c * f.a / 255.0 + 255 * (255 - f.a) / 255.0; };
        Color4B got = frame.at(40 * i + 20, 400);
        std::string name = "fill " + std::to_string(i);
        EXPECT_NEAR(got.r, over(f.r), 2.5) << name;
        EXPECT_NEAR(got.g, over(f.g), 2.5) << name;
        EXPECT_NEAR(got.b, over(f.b), 2.5) << name;
        EXPECT_EQ(frame.at(40 * i, 0), got) << name << ": the band is filled to its edges";
    }
}

TEST_F(SdlRendererTest, NegativeScalesMirrorThePicture) {
    PictureNode* upsideDown = addPicture(Rect(0, 0, 20, 20), Vec2(100, 120));
    upsideDown->setScaleY(-1);  // covers design y 100-120 again, turned over
    PictureNode* mirrored = addPicture(Rect(0, 0, 20, 20), Vec2(220, 100));
    mirrored->setScaleX(-1);  // covers design x 200-220
    Picture frame = render();
    EXPECT_EQ(frame.at(105, 682), kBlue);
    EXPECT_EQ(frame.at(105, 697), kRed);
    EXPECT_EQ(frame.at(205, 682), kRed);
    EXPECT_EQ(frame.at(205, 697), kBlue);
}

TEST_F(SdlRendererTest, TurnedAndSkewedQuadsAreDrawnAsTheirShape) {
    // Each shape is centred on design (240, 400), pixel (240, 400); the corner pixel of its
    // bounding box is outside the shape.
    struct Case {
        const char* name;
        bool textured;
        Quad quad;
        Vec2 outside;
    };
    const Case cases[] = {
        {"solid diamond", false, {{240, 300}, {340, 400}, {140, 400}, {240, 500}}, {150, 310}},
        {"textured diamond", true, {{240, 300}, {340, 400}, {140, 400}, {240, 500}}, {150, 310}},
        {"mirrored diamond", true, {{240, 300}, {140, 400}, {340, 400}, {240, 500}}, {150, 310}},
        {"skewed", true, {{140, 350}, {240, 350}, {240, 450}, {340, 450}}, {150, 355}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(Size(480, 800));
        renderer->beginFrame();
        if (c.textured) {
            renderer->drawTexture(*halves, Rect(10, 12, 4, 4), c.quad, kWhite);  // all blue
        } else {
            renderer->drawSolid(c.quad, kBlue);
        }
        renderer->endFrame();
        ASSERT_TRUE(renderer->savePng(dir.file("shape.png"))) << c.name;
        Picture frame(dir.file("shape.png"));
        EXPECT_EQ(frame.at(240, 400), kBlue) << c.name;
        EXPECT_EQ(frame.at(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y)),
                  Color4B(0, 0, 0, 255))
            << c.name << ": outside the shape";
    }
}

/// Whether `pixel` of `picture` is within `tolerance` on every channel of `colour`, or
/// one of its eight neighbours is: turning rounds edges a pixel either way.
bool nearlyThere(const Picture& picture, int x, int y, const Color4B& colour, int tolerance) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = std::min(std::max(x + dx, 0), picture.getWidth() - 1);
            int ny = std::min(std::max(y + dy, 0), picture.getHeight() - 1);
            Color4B c = picture.at(nx, ny);
            if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                std::abs(c.b - colour.b) <= tolerance) {
                return true;
            }
        }
    }
    return false;
}

/// How alike two pictures of the same size are: of the pixels drawn in either (not
/// black in both), how many are nearly there in the other, each way.
struct Likeness {
    int drawn = 0;
    int matching = 0;
};

Likeness compare(const Picture& a, const Picture& b, int tolerance) {
    Likeness like;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            if (a.at(x, y) == Color4B(0, 0, 0, 255) && b.at(x, y) == Color4B(0, 0, 0, 255)) {
                continue;
            }
            ++like.drawn;
            like.matching += nearlyThere(b, x, y, a.at(x, y), tolerance) &&
                             nearlyThere(a, x, y, b.at(x, y), tolerance);
        }
    }
    return like;
}

/// SDL's own software renderer drawing `texture` onto a 480 x 800 picture of its own, to
/// compare with what our offscreen renderer draws.
class SdlReference {
public:
    explicit SdlReference(Texture2D& texture)
        : m_picture(SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_RGB888)),
          m_renderer(SDL_CreateSoftwareRenderer(m_picture)),
          m_texture(SDL_CreateTextureFromSurface(
              m_renderer, dynamic_cast<SdlTexture*>(texture.getData())->getSurface())) {
        SDL_RenderClear(m_renderer);
    }
    ~SdlReference() {
        SDL_DestroyTexture(m_texture);
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_picture);
    }
    SdlReference(const SdlReference&) = delete;
    SdlReference& operator=(const SdlReference&) = delete;

    /// The renderer and the texture, tinted by `tint`, for the next draw.
    SDL_Renderer* renderer() { return m_renderer; }
    SDL_Texture* texture(const Color4B& tint) {
        SDL_SetTextureColorMod(m_texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(m_texture, tint.a);
        return m_texture;
    }
    /// Returns whether the picture drawn so far was saved as the PNG `path`.
    bool savePng(const std::string& path) {
        SDL_RenderPresent(m_renderer);
        return IMG_SavePNG(m_picture, path.c_str()) == 0;
    }

private:
    SDL_Surface* m_picture;
    SDL_Renderer* m_renderer;
    SDL_Texture* m_texture;
};

/// The quad over the pixels `placed` of a 480 x 800 picture (rows from the top).
Quad quadOver(const SDL_Rect& placed) {
    auto design = [](int x, int y) { return Vec2(x, 800 - y); };
    const SDL_Rect& p = placed;
    return Quad{design(p.x, p.y + p.h), design(p.x + p.w, p.y + p.h), design(p.x, p.y),
                design(p.x + p.w, p.y)};
}

SDL_Rect pixelsOf(const Rect& source) {
    return SDL_Rect{static_cast<int>(source.origin.x), static_cast<int>(source.origin.y),
                    static_cast<int>(source.size.width), static_cast<int>(source.size.height)};
}

/// A part of a picture drawn upright onto the pixels `placed`, tinted.
struct UprightDraw {
    Rect source;
    SDL_Rect placed;
    Color4B tint;
};

/// Draws `draw` of `texture` with our renderer and with SDL's, as the game would.
void drawUpright(SdlRenderer& ours, SdlReference& theirs, Texture2D& texture,
                 const UprightDraw& draw) {
    ours.drawTexture(texture, draw.source, quadOver(draw.placed), draw.tint);
    SDL_Rect source = pixelsOf(draw.source);
    SDL_RenderCopy(theirs.renderer(), theirs.texture(draw.tint), &source, &draw.placed);
}

/// Ends the frame of `ours` and expects it to look as what `theirs` drew: more than
/// `leastDrawn` pixels drawn, of which at least `perMille` in a thousand are nearly there
/// (within `tolerance` on each channel) each way.
void expectAlike(SdlRenderer& ours, SdlReference& theirs, harness::TempDataDir& dir, int tolerance,
                 int leastDrawn, int perMille) {
    ours.endFrame();
    ASSERT_TRUE(ours.savePng(dir.file("ours.png")));
    ASSERT_TRUE(theirs.savePng(dir.file("theirs.png")));
    const Likeness like =
        compare(Picture(dir.file("ours.png")), Picture(dir.file("theirs.png")), tolerance);
    EXPECT_GT(like.drawn, leastDrawn);
    EXPECT_GE(like.matching, like.drawn * perMille / 1000)
        << like.matching << " of " << like.drawn << " pixels match";
}

TEST_F(SdlRendererTest, TurnedParticlesLookAsSdlTurnsThem) {
    // Our picture keeps turned copies at a handful of angles; at those angles a particle
    // must look as SDL's own turning copy draws it, size, place, tint and all.
    Texture2D* spark = loader.loadTexture(POPRUSH_ASSETS_DIR "/effect/spark.png");
    ASSERT_NE(spark, nullptr);
    RefPtr<Texture2D> keep(spark);
    struct Case {
        float size, degrees, x, y;  // centre in pixels
        Color4B tint;
    };
    const Case cases[] = {{30, 30, 100, 100, kWhite},
                          {48, 135, 300, 120, kWhite},
                          {12, 255, 60, 400, kWhite},
                          {36, 300, 240, 500, Color4B(255, 128, 0, 200)},
                          {40, 45, 470, 790, kWhite}};  // partly outside the picture
    std::unique_ptr<SdlRenderer> ours = SdlRenderer::createOffscreen(Size(480, 800));
    SdlReference theirs(*spark);
    ours->beginFrame();
    for (const Case& c : cases) {
        float radians = c.degrees * 3.14159265f / 180;
        Vec2 across(std::cos(radians) * c.size / 2, std::sin(radians) * c.size / 2);
        Vec2 up(across.y, -across.x);  // towards the top of the picture
        Vec2 centre(c.x, c.y);
        auto design = [](const Vec2& pixel) { return Vec2(pixel.x, 800 - pixel.y); };
        ours->drawTexture(*spark, Rect(0, 0, 64, 64),
                          Quad{design(centre - across - up), design(centre + across - up),
                               design(centre - across + up), design(centre + across + up)},
                          c.tint);
        SDL_FRect box{c.x - c.size / 2, c.y - c.size / 2, c.size, c.size};
        SDL_RenderCopyExF(theirs.renderer(), theirs.texture(c.tint), nullptr, &box, c.degrees,
                          nullptr, SDL_FLIP_NONE);
    }
    expectAlike(*ours, theirs, dir, 12, 3000, 980);
}

TEST_F(SdlRendererTest, MirroredAndTurnedPicturesLookAsSdlDrawsThem) {
    // A picture of four coloured quarters, so that a mirror shows: drawn on quads mirrored
    // across and turned, it must look as SDL's own turning copy draws it flipped.
    ASSERT_TRUE(backendtest::writePng(dir.file("quarters.png"), 40, 40,
                                      {{Rect(0, 0, 20, 20), kRed},
                                       {Rect(20, 0, 20, 20), Color4B(0, 255, 0, 255)},
                                       {Rect(0, 20, 20, 20), kBlue},
                                       {Rect(20, 20, 20, 20), kWhite}}));
    RefPtr<Texture2D> quarters(loader.loadTexture(dir.file("quarters.png")));
    ASSERT_NE(quarters.get(), nullptr);
    struct Case {
        float size, degrees, x, y;  // centre in pixels
    };
    const Case cases[] = {{40, 90, 100, 100}, {60, 30, 300, 200}, {48, 195, 150, 500}};
    std::unique_ptr<SdlRenderer> ours = SdlRenderer::createOffscreen(Size(480, 800));
    SdlReference theirs(*quarters);
    ours->beginFrame();
    for (const Case& c : cases) {
        float radians = c.degrees * 3.14159265f / 180;
        Vec2 across(std::cos(radians) * c.size / 2, std::sin(radians) * c.size / 2);
        Vec2 up(across.y, -across.x);
        Vec2 centre(c.x, c.y);
        auto design = [](const Vec2& pixel) { return Vec2(pixel.x, 800 - pixel.y); };
        // The turned quad with its left and right corners swapped: mirrored across.
        ours->drawTexture(*quarters, Rect(0, 0, 40, 40),
                          Quad{design(centre + across - up), design(centre - across - up),
                               design(centre + across + up), design(centre - across + up)},
                          kWhite);
        SDL_FRect box{c.x - c.size / 2, c.y - c.size / 2, c.size, c.size};
        SDL_RenderCopyExF(theirs.renderer(), theirs.texture(kWhite), nullptr, &box, c.degrees,
                          nullptr, SDL_FLIP_HORIZONTAL);
    }
    expectAlike(*ours, theirs, dir, 12, 4000, 980);
}

TEST_F(SdlRendererTest, ScaledPicturesLookAsSdlScalesThem) {
    // Our picture blends scaled pictures itself (a dialog popping in, tiles growing back);
    // they must look as SDL's own scaled copy draws them, tinted or not.
    Texture2D* sheet = loader.loadTexture(POPRUSH_ASSETS_DIR "/img/all.png");
    ASSERT_NE(sheet, nullptr);
    RefPtr<Texture2D> keep(sheet);
    const UprightDraw cases[] = {
        {Rect(490, 10, 470, 400), {25, 20, 141, 120}, kWhite},
        {Rect(490, 10, 470, 400), {10, 300, 431, 367}, kWhite},
        {Rect(0, 590, 200, 280), {300, 60, 300, 420}, Color4B(120, 120, 120, 255)},
        {Rect(0, 590, 200, 280), {200, 650, 61, 85}, Color4B(255, 255, 255, 90)}};
    std::unique_ptr<SdlRenderer> ours = SdlRenderer::createOffscreen(Size(480, 800));
    SdlReference theirs(*sheet);
    ours->beginFrame();
    for (const UprightDraw& c : cases) {
        drawUpright(*ours, theirs, *sheet, c);
    }
    expectAlike(*ours, theirs, dir, 2, 100000, 995);
}

TEST_F(SdlRendererTest, UprightPicturesAndFillsLookAsSdlDrawsThem) {
    // Our picture blends every upright picture and fill itself; at their own size they must
    // look as SDL's own blended copy and fill draw them, tinted, faded and cut by the edges.
    Texture2D* sheet = loader.loadTexture(POPRUSH_ASSETS_DIR "/img/all.png");
    ASSERT_NE(sheet, nullptr);
    RefPtr<Texture2D> keep(sheet);
    const UprightDraw cases[] = {
        // each at the size of its source
        {Rect(490, 10, 470, 400), {5, 20, 470, 400}, kWhite},
        {Rect(0, 590, 200, 280), {300, 60, 200, 280}, Color4B(120, 120, 120, 255)},
        {Rect(0, 590, 200, 280), {-50, 500, 200, 280}, Color4B(255, 255, 255, 90)},
        {Rect(0, 590, 200, 280), {150, 700, 200, 280}, Color4B(255, 128, 0, 200)},
    };
    const SDL_Rect dimmed{0, 300, 480, 300};
    std::unique_ptr<SdlRenderer> ours = SdlRenderer::createOffscreen(Size(480, 800));
    SdlReference theirs(*sheet);
    ours->beginFrame();
    for (const UprightDraw& c : cases) {
        drawUpright(*ours, theirs, *sheet, c);
        if (&c == &cases[1]) {  // the dim layer of a dialog, over some and under others
            ours->drawSolid(quadOver(dimmed), Color4B(0, 0, 0, 150));
            SDL_SetRenderDrawBlendMode(theirs.renderer(), SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(theirs.renderer(), 0, 0, 0, 150);
            SDL_RenderFillRect(theirs.renderer(), &dimmed);
        }
    }
    expectAlike(*ours, theirs, dir, 2, 200000, 995);
}

TEST_F(SdlRendererTest, AScaledPictureLooksTheSameEveryTimeItIsDrawn) {
    // A size drawn for the first time is blended straight from the picture, later ones from
    // the copy kept for that size: the frames must not tell them apart.
    Texture2D* sheet = loader.loadTexture(POPRUSH_ASSETS_DIR "/img/all.png");
    ASSERT_NE(sheet, nullptr);
    RefPtr<Texture2D> keep(sheet);
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(Size(480, 800));
    auto frame = [&](int number) {
        renderer->beginFrame();
        renderer->drawTexture(*sheet, Rect(0, 590, 200, 280),
                              Quad::of(Rect(10, 10, 131, 177), AffineTransform()), kWhite);
        renderer->drawTexture(*sheet, Rect(0, 590, 200, 280),
                              Quad::of(Rect(200, 300, 131, 177), AffineTransform()),
                              Color4B(255, 128, 0, 200));
        renderer->endFrame();
        std::string path = dir.file("frame" + std::to_string(number) + ".png");
        EXPECT_TRUE(renderer->savePng(path));
        return Picture(path);
    };
    Picture first = frame(1);
    ASSERT_TRUE(first.isLoaded());
    EXPECT_TRUE(frame(2) == first) << "the frame that made the copy";
    EXPECT_TRUE(frame(3) == first) << "a frame drawn from the copy";
}

TEST_F(SdlRendererTest, EveryFrameStartsBlackUnlessItsFirstDrawCoversIt) {
    // After a frame all red, the next one must show nothing of it: its first draw either
    // covers every pixel with opaque ones, or the frame is cleared to black before it.
    Texture2D* background = loader.loadTexture(POPRUSH_ASSETS_DIR "/img/background.jpg");
    ASSERT_NE(background, nullptr);
    RefPtr<Texture2D> keep(background);
    const Quad everywhere = Quad::of(Rect(0, 0, 480, 800), AffineTransform());
    const Quad corner = Quad::of(Rect(0, 0, 100, 100), AffineTransform());
    struct Case {
        const char* name;
        std::function<void(SdlRenderer&)> draw;
        int red;  // of the pixel (240, 10), far from the corner: 0 unless drawn red
    };
    const Case cases[] = {
        {"nothing drawn", [](SdlRenderer&) {}, 0},
        {"an opaque picture in a corner",
         [&](SdlRenderer& r) { r.drawTexture(*background, Rect(0, 0, 100, 100), corner, kWhite); },
         0},
        {"a translucent fill everywhere",
         [&](SdlRenderer& r) { r.drawSolid(everywhere, Color4B(255, 255, 255, 128)); }, 128},
        {"the opaque background faded",
         [&](SdlRenderer& r) {
             r.drawTexture(*background, Rect(0, 0, 480, 800), everywhere, Color4B(0, 0, 255, 128));
         },
         0},
        {"an opaque fill everywhere", [&](SdlRenderer& r) { r.drawSolid(everywhere, kBlue); }, 0},
        {"a skewed quad, drawn by SDL",
         [&](SdlRenderer& r) {
             r.drawSolid(Quad{{0, 0}, {50, 0}, {20, 50}, {70, 50}}, kBlue);
         },
         0},
    };
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(Size(480, 800));
    for (const Case& c : cases) {
        renderer->beginFrame();
        renderer->drawSolid(everywhere, kRed);
        renderer->endFrame();
        renderer->beginFrame();
        c.draw(*renderer);
        renderer->endFrame();
        ASSERT_TRUE(renderer->savePng(dir.file("frame.png"))) << c.name;
        Picture frame(dir.file("frame.png"));
        EXPECT_NEAR(frame.at(240, 10).r, c.red, 1) << c.name;
    }
}

TEST_F(SdlRendererTest, TextIsDrawnInItsColour) {
    Texture2D* text = loader.renderText(POPRUSH_ASSETS_DIR "/fonts/Marker Felt.ttf", 60, "W",
                                        Color3B(200, 30, 10));
    ASSERT_NE(text, nullptr);
    const Size& size = text->getContentSize();
    auto* node = PictureNode::create(text, Rect(0, 0, size.width, size.height), kWhite);
    root->addChild(node);
    Picture frame = render();
    int inked = 0;
    for (int y = 800 - static_cast<int>(size.height); y < 800; ++y) {
        for (int x = 0; x < size.width; ++x) {
            inked += frame.at(x, y) == Color4B(200, 30, 10, 255);
        }
    }
    EXPECT_GT(inked, 50);
}

TEST_F(SdlRendererTest, EngineSpritesDrawWithTheirAnchorScaleTintAndOpacity) {
    TextureLoader::setInstance(&loader);
    root->addChild(LayerColor::create(kBlue, 480, 800));
    Sprite* pressed = Sprite::create(dir.file("halves.png"));  // anchored at its centre
    ASSERT_NE(pressed, nullptr);
    pressed->setPosition(100, 100);
    pressed->setScale(2);  // pixels x 80-119, rows 680-719
    pressed->setColor(Color3B(120, 120, 120));
    root->addChild(pressed);
    Sprite* faded = Sprite::create(dir.file("halves.png"));
    faded->setPosition(300, 100);  // pixels x 290-309, rows 690-709
    faded->setOpacity(128);
    root->addChild(faded);
    Picture frame = render();
    TextureLoader::setInstance(nullptr);
    EXPECT_EQ(frame.at(81, 681), Color4B(120, 0, 0, 255));
    EXPECT_EQ(frame.at(118, 718), Color4B(0, 0, 120, 255));
    EXPECT_EQ(frame.at(79, 700), kBlue);
    EXPECT_EQ(frame.at(120, 700), kBlue);
    Color4B half = frame.at(300, 695);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 127, 2);
}

TEST_F(SdlRendererTest, TexturesOutliveTheRendererThatDrewThem) {
    addPicture(Rect(0, 0, 20, 20), Vec2(0, 0));
    render();
    Picture again = render();  // a new renderer draws the same texture
    EXPECT_EQ(again.at(5, 785), kRed);
}

}  // namespace
