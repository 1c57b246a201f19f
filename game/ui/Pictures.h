#pragma once

#include <string>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// How the game's screens place their pictures.

/// Adds a sprite of the sprite-sheet frame `frame`, centred at `position`, to `parent` at
/// z-order `z` and returns it (owned by `parent`).
engine::Sprite* addPicture(engine::Node* parent, const std::string& frame,
                           const engine::Vec2& position, int z = 0);

/// Adds a sprite of the image asset `file`, centred on the visible area, to `screen` at
/// z-order `z` and returns it (owned by `screen`).
engine::Sprite* addBackground(engine::Node* screen, const std::string& file, int z = 0);

/// Returns the design point at the centre of `node` as it is drawn now.
engine::Vec2 centreOnScreen(const engine::Node* node);
