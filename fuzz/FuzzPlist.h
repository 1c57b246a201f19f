#pragma once

// Outside bytes read as a property list, for the entry points that feed one to
// the engine.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/storage/PropertyList.h"

namespace fuzz {

/// Parses `size` bytes of `data` into `root`; false when they are no property list.
inline bool parsePlist(const uint8_t* data, size_t size, engine::Value& root) {
    std::string error;
    return engine::PropertyList::parse(std::string(reinterpret_cast<const char*>(data), size), root,
                                       error);
}

}  // namespace fuzz
