/*
 * Exercises SdlTextureLoader, which turns image files and strings of text into textures, with no
 * window or renderer created here. An image is either decoded within loadTexture() or started
 * ahead by startLoading() and collected by a later loadTexture() of the same path. Both ways must
 * give the same pixels, and a failed load must return null and log one line naming the file. The
 * fixture gives each test a fresh loader and log.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/backend/sdl/SdlTexture.h"
#include "engine/backend/sdl/SdlTextureLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture2D.h"
#include "tests/harness/LogCapture.h"
#include "tests/harness/TempDataDir.h"

using namespace engine;

namespace {

const std::string kAssets = POPRUSH_ASSETS_DIR "/";
// Built from kAssets, so it has to stay below it: globals of one source file are initialised in
// the order they are written.
const std::string kFont = kAssets + "fonts/Marker Felt.ttf";

class SdlTextureLoaderTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the pool lets go of its textures while
    // `loader` and `log` still exist.
    ~SdlTextureLoaderTest() override { AutoreleasePool::getInstance()->clear(); }

    SdlTextureLoader loader;
    harness::LogCapture log;
};

TEST_F(SdlTextureLoaderTest, LoadsImagesWithoutAWindow) {
    struct Case {
        const char* file;
        Size size;
    };
    const Case cases[] = {
        {"img/background.jpg", Size(480, 800)},
        {"effect/lizi_1.png", Size(128, 128)},
        {"effect/lizi_7.png", Size(128, 128)},
    };
    for (const Case& c : cases) {
        Texture2D* texture = loader.loadTexture(kAssets + c.file);
        ASSERT_NE(texture, nullptr) << c.file;
        EXPECT_EQ(texture->getContentSize(), c.size) << c.file;
        EXPECT_EQ(texture->getPath(), kAssets + c.file) << c.file;
        EXPECT_NE(texture->getData(), nullptr) << c.file;
    }
}

TEST_F(SdlTextureLoaderTest, MissingOrBrokenImageIsNullWithOneLineNamingIt) {
    harness::TempDataDir dir;
    std::string broken = dir.file("broken.png");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the loader opens the file.
    std::ofstream(broken) << "not a picture";
    for (const std::string& path : {dir.file("missing.png"), broken}) {
        log.clear();
        EXPECT_EQ(loader.loadTexture(path), nullptr) << path;
        EXPECT_EQ(log.countContaining(path), 1) << path;
    }
}

TEST_F(SdlTextureLoaderTest, AnImageStartedEarlyLoadsAsItWouldHaveAndFailsAsLoudly) {
    harness::TempDataDir dir;
    std::string broken = dir.file("broken.png");
    std::ofstream(broken) << "not a picture";
    const std::string sheet = kAssets + "img/all.png", photo = kAssets + "img/background.jpg";
    for (const std::string& path : {sheet, photo, dir.file("missing.png"), broken}) {
        loader.startLoading(path);
        loader.startLoading(path);  // a second start is the same decode
    }
    loader.startLoading(kAssets + "effect/lizi_1.png");  // never loaded: freed with the loader
    for (const std::string& path : {sheet, photo}) {
        Texture2D* early = loader.loadTexture(path);
        ASSERT_NE(early, nullptr) << path;
        Texture2D* now = loader.loadTexture(path);  // nothing started: decoded here
        ASSERT_NE(now, nullptr) << path;
        SDL_Surface* a = dynamic_cast<SdlTexture*>(early->getData())->getSurface();
        SDL_Surface* b = dynamic_cast<SdlTexture*>(now->getData())->getSurface();
        ASSERT_EQ(a->format->format, b->format->format) << path;
        // Equal byte counts keep memcmp() inside both buffers. The pitch is the bytes in a row
        // with any padding: 480 pixels of 4 bytes, unpadded, make 1920, and 800 such rows
        // 1,536,000.
        ASSERT_EQ(a->h * a->pitch, b->h * b->pitch) << path;
        EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->h) * a->pitch), 0)
            << path;
    }
    for (const std::string& path : {dir.file("missing.png"), broken}) {
        // Drops what the early starts may have logged, so the count covers this load.
        log.clear();
        EXPECT_EQ(loader.loadTexture(path), nullptr) << path;
        EXPECT_EQ(log.countContaining(path), 1) << path;
    }
}

TEST_F(SdlTextureLoaderTest, TextTextureHasTheTextsSize) {
    Texture2D* one = loader.renderText(kFont, 24, "8", Color3B::WHITE);
    Texture2D* three = loader.renderText(kFont, 24, "888", Color3B::WHITE);
    Texture2D* big = loader.renderText(kFont, 48, "8", Color3B::WHITE);
    ASSERT_TRUE(one && three && big);
    EXPECT_GT(one->getContentSize().width, 0);
    // A loose lower bound, as spacing and rounding affect the exact width: if "8" were 12 wide,
    // "888" would have to exceed 24.
    EXPECT_GT(three->getContentSize().width, 2 * one->getContentSize().width);
    EXPECT_EQ(three->getContentSize().height, one->getContentSize().height);
    EXPECT_GT(big->getContentSize().height, one->getContentSize().height);
    EXPECT_EQ(one->getPath(), "");
}

TEST_F(SdlTextureLoaderTest, EmptyTextHasNoWidthButTheLineHeight) {
    Texture2D* empty = loader.renderText(kFont, 24, "", Color3B::WHITE);
    Texture2D* one = loader.renderText(kFont, 24, "8", Color3B::WHITE);
    ASSERT_TRUE(empty && one);
    EXPECT_EQ(empty->getContentSize(), Size(0, one->getContentSize().height));
}

TEST_F(SdlTextureLoaderTest, BadFontIsNullWithOneLineNamingIt) {
    struct Case {
        std::string font;
        float size;
    };
    // The second font is the one the other tests load; it fails by its size of 0 alone, and the
    // line must still name its path.
    const Case cases[] = {{kAssets + "fonts/missing.ttf", 24}, {kFont, 0}};
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(loader.renderText(c.font, c.size, "8", Color3B::WHITE), nullptr) << c.font;
        EXPECT_EQ(log.countContaining(c.font), 1) << c.font << " at " << c.size;
    }
}

}  // namespace
