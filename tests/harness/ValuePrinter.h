/*
 * Renders a value as short text, calling itself for the elements of vectors and maps. GoogleTest
 * finds PrintTo by argument-dependent lookup, so it must stay in the namespace of Value.
 */
#pragma once

// Lets GoogleTest show engine values in failure messages as text instead of their bytes.

#include <ostream>

#include "engine/base/Value.h"

namespace engine {

/// Writes `value` compactly: true, 7, 0.5, "text", [1, 2], {"key": 1}.
inline void PrintTo(const Value& value, std::ostream* out) {
    switch (value.getType()) {
        case Value::Type::String:
            *out << '"' << value.asString() << '"';
            break;
        case Value::Type::Vector: {
            // Empty before the first item only, so an empty vector prints [] and no comma trails.
            const char* separator = "";
            *out << '[';
            for (const Value& item : value.asValueVector()) {
                *out << separator;
                PrintTo(item, out);
                separator = ", ";
            }
            *out << ']';
            break;
        }
        case Value::Type::Map: {
            const char* separator = "";
            *out << '{';
            for (const auto& [key, item] : value.asValueMap()) {
                *out << separator << '"' << key << "\": ";
                PrintTo(item, out);
                separator = ", ";
            }
            *out << '}';
            break;
        }
        case Value::Type::None:
            *out << "(nothing)";
            break;
        // Printed without quotes, so the number 7 and the string "7" look different in a failure.
        default:
            *out << value.asString();
            break;
    }
}

}  // namespace engine
