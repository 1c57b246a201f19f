#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

/// Reads and writes XML property lists (version 1.0): dict, array, string, integer, real,
/// true and false; date and data are read as their text.
class PropertyList {
public:
    /// Parses `text` into `result` and returns true; on malformed, truncated or otherwise
    /// wrong input returns false, leaves `result` untouched and says why in `error`.
    /// An integer that does not fit an int, or a number that does not read as one, is kept
    /// as its text (a string), so it is never taken for an integer.
    static bool parse(const std::string& text, Value& result, std::string& error);

    /// Returns the property-list text of `root`. A value holding nothing is written as an
    /// empty string; line ends inside strings come back as "\n", as XML reads them.
    static std::string write(const Value& root);
};

}  // namespace engine
