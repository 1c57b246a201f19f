#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/render/Texture2D.h"

namespace engine {
class ParticleSystem;
}

/// Makes the particle bursts of popped tiles from one description, read once, with the
/// texture of each tile colour ("effect/lizi_%d.png", 128 x 128), so a pop reads no
/// files. The bursts remove themselves from their parent once finished.
class BurstFactory {
public:
    /// Reads the description asset `plistFile` and the colour textures; a missing file
    /// is logged by the engine and gives bursts that are never made.
    explicit BurstFactory(const std::string& plistFile);

    /// Returns a new autoreleased burst in the texture of `colour` (1 to 7), or null when
    /// the description could not be read.
    engine::ParticleSystem* make(int colour) const;

private:
    static constexpr int kColours = 7;

    std::string m_name;
    std::string m_folder;
    engine::ValueMap m_description;
    bool m_loaded = false;
    engine::RefPtr<engine::Texture2D> m_textures[kColours + 1];
};
