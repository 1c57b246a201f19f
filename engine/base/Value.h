#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;

/// A list of values, in order.
using ValueVector = std::vector<Value>;
/// Values by exact string key, ordered so that a written file comes out the same every time.
using ValueMap = std::map<std::string, Value>;

/// One value of a property list or of the settings store: nothing, a bool, an int, a
/// floating-point number, a string, a list or a map. Copies are deep.
class Value {
public:
    enum class Type { None, Boolean, Integer, Float, String, Vector, Map };

    /// A value holding nothing.
    Value() = default;
    Value(bool value);
    Value(int value);
    Value(double value);
    Value(const char* text);
    Value(std::string text);
    Value(ValueVector values);
    Value(ValueMap values);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value other) noexcept;
    ~Value();

    /// Returns what the value holds.
    Type getType() const { return m_type; }
    /// Returns true when the value holds nothing.
    bool isNull() const { return m_type == Type::None; }
    /// Returns true only for a stored int (a number too big for int is never one).
    bool isInteger() const { return m_type == Type::Integer; }

    /// Returns the bool; numbers are true when non-zero, strings when they read "true".
    bool asBool() const;
    /// Returns the int; other numbers and numeric text are cut toward zero and clamped.
    int asInt() const;
    /// Returns the number as a float (see asDouble).
    float asFloat() const;
    /// Returns the number; numeric text is read, bools are 0 or 1, anything else 0.
    double asDouble() const;
    /// Returns the text; numbers and bools are written out, lists and maps give "".
    std::string asString() const;
    /// Returns the list, owned by this value; an empty list when it holds none.
    const ValueVector& asValueVector() const;
    /// Returns the map, owned by this value; an empty map when it holds none.
    const ValueMap& asValueMap() const;

    /// Returns the type in words for log lines: "a bool", "an integer", "a string" ...
    static const char* describeType(Type type);

    /// Returns true when both hold the same type and the same contents.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void swap(Value& other) noexcept;

    Type m_type = Type::None;
    // Bools, ints and floats all fit a double exactly; m_type says which one it is.
    double m_number = 0.0;
    std::string m_string;
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
};

}  // namespace engine
