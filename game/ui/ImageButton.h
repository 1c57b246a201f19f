#pragma once

#include <string>

#include "engine/scene/MenuItem.h"

namespace engine {
class MenuItemImage;
}

// The game's image buttons: two sprites of one picture, the pressed one tinted grey.

/// Returns a new autoreleased button showing the sprite-sheet frame `frame`, calling
/// `handler` with the button when it is activated.
engine::MenuItemImage* frameButton(const std::string& frame, engine::MenuItem::Callback handler);

/// Returns a new autoreleased button showing the image asset `file`, calling `handler`
/// with the button when it is activated.
engine::MenuItemImage* fileButton(const std::string& file, engine::MenuItem::Callback handler);
