#pragma once

#include <cstddef>

/// The program's icon, desktop/freedesktop/poprush.png (the menu entry's), compiled into
/// the program for its window: a PNG of WindowIcon::size bytes.
struct WindowIcon {
    static const unsigned char png[];
    static const std::size_t size;
};
