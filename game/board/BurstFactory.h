#pragma once

#include <string>

#include "engine/base/RefPtr.h"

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
    ~BurstFactory();

    /// Returns a new autoreleased burst in the texture of `colour` (1 to 7; another
    /// colour draws nothing), or null when the description could not be read.
    engine::ParticleSystem* make(int colour) const;

private:
    static constexpr int kColours = 7;

    /// One finished burst per colour (0: no texture), copied for every pop.
    engine::RefPtr<engine::ParticleSystem> m_prototypes[kColours + 1];
};
