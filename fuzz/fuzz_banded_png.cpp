// Reads outside bytes as a banded PNG and decodes what it reads, into a picture of the size
// its header gives (kept small here, as the loader's surface would be of any size).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/BandedPng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<engine::BandedPng> png = engine::BandedPng::read(data, size);
    if (!png || static_cast<size_t>(png->width()) * png->height() > (size_t{1} << 20)) {
        return 0;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(png->width()) * png->height() * 4);
    png->decode(pixels.data(), static_cast<size_t>(png->width()) * 4);
    return 0;
}
