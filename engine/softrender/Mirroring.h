#pragma once

namespace engine {

/// Which ways a drawn picture is mirrored (a negative scale on that axis).
struct Mirroring {
    bool horizontal = false;
    bool vertical = false;

    bool any() const { return horizontal || vertical; }
};

}  // namespace engine
