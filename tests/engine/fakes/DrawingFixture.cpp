/*
 * Gives a drawing test an engine with empty texture and frame caches, and writes its assets where
 * the file search looks first.
 */
#include "tests/engine/fakes/DrawingFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"

namespace fakes {

DrawingFixture::DrawingFixture() {
    engine::TextureCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::FileUtils::getInstance()->addSearchPath(h.dataDir().path(), true);
    h.run(engine::Scene::create());
}

// This body runs before the members are destroyed, so the caches let go of their contents while
// the fake loader and the engine still stand.
DrawingFixture::~DrawingFixture() {
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}

std::string DrawingFixture::writeAsset(const std::string& name, const std::string& contents) {
    std::string path = h.dataDir().file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

std::string DrawingFixture::writePlist(const std::string& name, const engine::ValueMap& map) {
    return writeAsset(name, engine::PropertyList::write(engine::Value(map)));
}

}  // namespace fakes
