/*
 * Checks which requests to the texture cache reach the loader and how long textures live. The
 * fixture's loader records full loads in loads() and preloads in starts(), so the tests can tell a
 * cached answer from new work. Files are identified by their full path, whichever name was asked
 * for. A failed load leaves nothing behind, and a purge drops only the cache's own references.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/fakes/DrawingFixture.h"

using namespace engine;

namespace {

class TextureCacheTest : public fakes::DrawingFixture {
protected:
    TextureCache* cache() { return TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, LoadsEachFileOnceWhateverNameReachesIt) {
    std::string path = writeAsset("img/tile.png", "png");
    loader.addImage("tile.png", Size(64, 32));
    Texture2D* byName = cache()->addImage("img/tile.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getContentSize(), Size(64, 32));
    EXPECT_EQ(cache()->addImage(path), byName) << "the absolute path is the same file";
    EXPECT_EQ(cache()->addImage("img/tile.png"), byName);
    EXPECT_EQ(loader.loads().size(), 1u);
}

TEST_F(TextureCacheTest, AFileThatCannotBeLoadedGivesNullAndOneLineNamingIt) {
    // The file exists but the loader is told of no picture under this name, which makes it
    // undecodable.
    writeAsset("img/broken.png", "not a picture");
    writeAsset("img/fine.png", "png");
    loader.addImage("fine.png", Size(8, 8));
    struct Case {
        const char* why;
        const char* file;
        bool withLoader;
    };
    const Case cases[] = {
        {"missing", "img/absent.png", true},
        {"undecodable", "img/broken.png", true},
        {"no loader", "img/fine.png", false},
    };
    for (const Case& c : cases) {
        logs.clear();
        // The loader is global and the last case leaves it null, so it is set again after the loop
        // before the retry.
        TextureLoader::setInstance(c.withLoader ? &loader : nullptr);
        EXPECT_EQ(cache()->addImage(c.file), nullptr) << c.why;
        ASSERT_EQ(logs.lines().size(), 1u) << c.why;
        // Adding 4 skips "img/", so "img/absent.png" is searched for as "absent.png" and the line
        // may give the name in either short or full form.
        EXPECT_NE(logs.lines()[0].find(c.file + 4), std::string::npos)
            << c.why << ": " << logs.lines()[0];
    }
    TextureLoader::setInstance(&loader);
    EXPECT_NE(cache()->addImage("img/fine.png"), nullptr) << "a failure is not remembered";
}

TEST_F(TextureCacheTest, PreloadingStartsEachImageNotHeldYetOnceByItsFullPath) {
    std::string tile = writeAsset("img/tile.png", "png");
    std::string held = writeAsset("img/held.png", "png");
    loader.addImage("tile.png", Size(64, 32));
    loader.addImage("held.png", Size(8, 8));
    ASSERT_NE(cache()->addImage("img/held.png"), nullptr);
    cache()->preload("img/tile.png");
    cache()->preload("img/held.png");
    cache()->preload(held);
    cache()->preload("img/absent.png");
    // Four calls, one start: held.png is in the cache under both its name and its full path, and
    // absent.png has no file to start on.
    EXPECT_EQ(loader.starts(), std::vector<std::string>{tile});
    Texture2D* texture = cache()->addImage("img/tile.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(64, 32)) << "loaded as any other";
    cache()->preload("img/tile.png");
    EXPECT_EQ(loader.starts().size(), 1u) << "held now";
}

TEST_F(TextureCacheTest, PurgingKeepsTexturesThatSpritesStillShow) {
    writeAsset("img/tile.png", "png");
    loader.addImage("tile.png", Size(64, 32));
    Sprite* sprite = Sprite::create("img/tile.png");
    // The scene keeps the sprite alive when the step drains the pool; otherwise the texture would
    // go with it.
    h.scene()->addChild(sprite);
    cache()->removeAllTextures();
    h.step();  // drains the pool: only the sprite holds the texture now
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getContentSize(), Size(64, 32));
    cache()->addImage("img/tile.png");
    // One load came from creating the sprite, the second from asking again after the purge,
    // although the sprite still holds the first texture.
    EXPECT_EQ(loader.loads().size(), 2u) << "after a purge the file is loaded again";
}

}  // namespace
