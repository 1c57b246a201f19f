/*
 * Implements a value that holds nothing, a bool, a number, a string, a list or a map, with m_type
 * saying which member counts. Bools, integers and reals share m_number, while lists and maps sit
 * behind owning pointers that are set only for their own type. The as...() readers convert where
 * they can and otherwise return a zero, false or empty result instead of failing. Copying is deep,
 * and moving and assigning both work through swap().
 */
#include "engine/base/Value.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// Casting a double outside int's range is undefined, so the ends and NaN are handled first. The
// rest is cut towards zero: 3.9 gives 3, and 1e12 gives INT_MAX.
int clampToInt(double number) {
    if (std::isnan(number)) {
        return 0;
    }
    if (number >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (number <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(number);
}

// The shortest of 15 or 17 significant digits that reads back as the same double, so
// files stay readable ("0.1", not "0.10000000000000001") and still round-trip.
std::string formatDouble(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", number);
    // 0.1 + 0.2 prints as 0.3 with 15 digits, which reads back as another double, so it is written
    // as 0.30000000000000004.
    if (std::strtod(text, nullptr) != number) {
        std::snprintf(text, sizeof text, "%.17g", number);
    }
    return text;
}

}  // namespace

Value::Value(bool value) : m_type(Type::Boolean), m_number(value ? 1.0 : 0.0) {}

Value::Value(int value) : m_type(Type::Integer), m_number(value) {}

Value::Value(double value) : m_type(Type::Float), m_number(value) {}

// Null text makes an empty string value, not a value of type None.
Value::Value(const char* text) : m_type(Type::String), m_string(text ? text : "") {}

Value::Value(std::string text) : m_type(Type::String), m_string(std::move(text)) {}

Value::Value(ValueVector values)
    : m_type(Type::Vector), m_vector(std::make_unique<ValueVector>(std::move(values))) {}

Value::Value(ValueMap values)
    : m_type(Type::Map), m_map(std::make_unique<ValueMap>(std::move(values))) {}

Value::Value(const Value& other)
    : m_type(other.m_type), m_number(other.m_number), m_string(other.m_string) {
    // The containers are copied too, so changing one value's list or map leaves the other's alone.
    if (other.m_vector) {
        m_vector = std::make_unique<ValueVector>(*other.m_vector);
    }
    if (other.m_map) {
        m_map = std::make_unique<ValueMap>(*other.m_map);
    }
}

// A moved-from value holds nothing, so it never claims a list or map it gave away.
Value::Value(Value&& other) noexcept {
    swap(other);
}

// `other` is already a separate copy, so self-assignment works; the old contents are freed with it
// on return.
Value& Value::operator=(Value other) noexcept {
    swap(other);
    return *this;
}

Value::~Value() = default;

void Value::swap(Value& other) noexcept {
    std::swap(m_type, other.m_type);
    std::swap(m_number, other.m_number);
    m_string.swap(other.m_string);
    m_vector.swap(other.m_vector);
    m_map.swap(other.m_map);
}

bool Value::asBool() const {
    switch (m_type) {
        case Type::Boolean:
        case Type::Integer:
        case Type::Float:
            return m_number != 0.0;
        case Type::String:
            // Only this exact spelling counts: "1" and "TRUE" are false.
            return m_string == "true";
        default:
            return false;
    }
}

int Value::asInt() const {
    // Strings go through asDouble() as well: "12.7" gives 12.
    return clampToInt(asDouble());
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (m_type) {
        case Type::Boolean:
        case Type::Integer:
        case Type::Float:
            return m_number;
        case Type::String:
            // Reads the leading number, so "12px" gives 12; text without one gives 0.
            return std::strtod(m_string.c_str(), nullptr);
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (m_type) {
        case Type::Boolean:
            return m_number != 0.0 ? "true" : "false";
        case Type::Integer:
            // Without the cast, 5 would be written as "5.000000".
            return std::to_string(static_cast<int>(m_number));
        case Type::Float:
            return formatDouble(m_number);
        case Type::String:
            return m_string;
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    // Static, so the returned reference outlives the call when there is no list.
    static const ValueVector empty;
    return m_vector ? *m_vector : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return m_map ? *m_map : empty;
}

const char* Value::describeType(Type type) {
    switch (type) {
        case Type::Boolean:
            return "a bool";
        case Type::Integer:
            return "an integer";
        case Type::Float:
            return "a real number";
        case Type::String:
            return "a string";
        case Type::Vector:
            return "an array";
        case Type::Map:
            return "a dict";
        default:
            return "nothing";
    }
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: integer 1 and real 1.0 differ, though asDouble() is the same for
    // both.
    if (m_type != other.m_type) {
        return false;
    }
    switch (m_type) {
        case Type::None:
            return true;
        case Type::String:
            return m_string == other.m_string;
        case Type::Vector:
            // Needs no null test, because a value of type Vector always has its list; Map
            // likewise.
            return *m_vector == *other.m_vector;
        case Type::Map:
            return *m_map == *other.m_map;
        default:
            return m_number == other.m_number;
    }
}

}  // namespace engine
