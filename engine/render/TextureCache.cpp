/*
 * Loads images once and shares them through two maps: m_textures holds the textures by full path,
 * and m_byAssetName is a shortcut from names to plain pointers. addImage() tries the name, then
 * the path, then the loader, while preload() makes similar checks but only starts the decoding. A
 * failure is not stored, so the next call for that name tries again.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/LazyInstance.h"
#include "engine/base/Log.h"
#include "engine/render/TextureLoader.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
LazyInstance<TextureCache> g_instance;
}

TextureCache* TextureCache::getInstance() {
    return g_instance.get();
}

void TextureCache::destroyInstance() {
    g_instance.destroy();
}

Texture2D* TextureCache::addImage(const std::string& assetName) {
    auto known = m_byAssetName.find(assetName);
    if (known != m_byAssetName.end()) {
        return known->second;
    }
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(assetName)) {
        logOnce("TextureCache: cannot find image \"%s\"", assetName.c_str());
        return nullptr;
    }
    std::string path = files->fullPathForFilename(assetName);
    auto found = m_textures.find(path);
    if (found != m_textures.end()) {
        // Two names can lead to one path; recording this one too spares its next use the file
        // look-up.
        m_byAssetName[assetName] = found->second.get();
        return found->second.get();
    }
    TextureLoader* loader = TextureLoader::getInstance();
    if (!loader) {
        logOnce("TextureCache: no backend to load image \"%s\"", assetName.c_str());
        return nullptr;
    }
    // The loader logs its own line when the file does not decode.
    Texture2D* texture = loader->loadTexture(path);
    if (texture) {
        m_textures[path] = texture;
        m_byAssetName[assetName] = texture;
    }
    return texture;
}

void TextureCache::preload(const std::string& assetName) {
    FileUtils* files = FileUtils::getInstance();
    TextureLoader* loader = TextureLoader::getInstance();
    if (m_byAssetName.count(assetName) || !loader || !files->isFileExist(assetName)) {
        return;
    }
    std::string path = files->fullPathForFilename(assetName);
    if (!m_textures.count(path)) {
        loader->startLoading(path);
    }
}

void TextureCache::removeAllTextures() {
    // Both maps are emptied together, since the plain pointers here would dangle once m_textures
    // lets its textures go.
    m_byAssetName.clear();
    m_textures.clear();
}

}  // namespace engine
