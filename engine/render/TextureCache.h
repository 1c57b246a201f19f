#pragma once

#include <map>
#include <string>

#include "engine/base/LazyInstance.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// Every image loaded so far, by its full path, so each file is loaded once
/// and sprites of one picture share one texture. Main thread only.
class TextureCache {
public:
    /// The process-wide cache, created on first use and owned by the class.
    static TextureCache* getInstance();
    /// Deletes the cache and every texture only it holds (tests start afresh).
    static void destroyInstance();

    /// The texture of the asset `assetName` (a name on the search paths or an
    /// absolute path), loaded on first use and held by the cache; null when
    /// it is missing, cannot be decoded or no loader is installed, with one
    /// log line naming the file and the reason at the first such use only.
    Texture2D* addImage(const std::string& assetName);
    /// Starts decoding the image `assetName` on another thread while the caller does other
    /// work, so that its addImage() waits less or not at all; nothing for an image held
    /// already, or one that cannot be found (addImage() says so).
    void preload(const std::string& assetName);
    /// Forgets every texture; those still used by sprites live on with them.
    void removeAllTextures();
    /// Number of textures held.
    size_t getTextureCount() const { return m_textures.size(); }

private:
    friend class LazyInstance<TextureCache>;
    TextureCache() = default;

    std::map<std::string, RefPtr<Texture2D>> m_textures;  // by full path
    std::map<std::string, Texture2D*> m_byAssetName;      // names already found: no file look-up
};

}  // namespace engine
