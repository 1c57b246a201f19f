/*
 * Pins down how a Value of each kind converts to the other types, whether its text reads back as
 * the same number, and how copies, moves and equality behave. The conversions are table-driven: a
 * row pairs a Value with the expected result of each typed read, and one loop checks the rows. The
 * remaining tests build small nested lists and maps.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// One row of the conversion table: a value, the kind it must report and the result expected from
// each of the four typed reads.
struct TypedReadCase {
    const char* name;
    Value value;
    Value::Type type;
    bool asBool;
    int asInt;
    double asDouble;
    std::string asString;
};

TEST(ValueTest, TypedReadsConvertEachKindAsDocumented) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Reals outside the int range clamp, so 1e20 reads as INT_MAX and -1e20 as INT_MIN, while NaN
    // reads as 0. Fractions are cut toward zero: 2.5 gives 2 and -2.9 gives -2. Text converts by
    // its content, so "12" is the integer 12 but not true, and "true" is true but the integer 0.
    // Lists and maps read as false, zero and empty text.
    const TypedReadCase cases[] = {
        {"none", Value(), Value::Type::None, false, 0, 0.0, ""},
        {"true", Value(true), Value::Type::Boolean, true, 1, 1.0, "true"},
        {"false", Value(false), Value::Type::Boolean, false, 0, 0.0, "false"},
        {"int", Value(42), Value::Type::Integer, true, 42, 42.0, "42"},
        {"int min", Value(INT_MIN), Value::Type::Integer, true, INT_MIN, INT_MIN, "-2147483648"},
        {"zero", Value(0), Value::Type::Integer, false, 0, 0.0, "0"},
        {"float", Value(2.5), Value::Type::Float, true, 2, 2.5, "2.5"},
        {"negative float", Value(-2.9), Value::Type::Float, true, -2, -2.9, "-2.9"},
        {"tenth", Value(0.1), Value::Type::Float, true, 0, 0.1, "0.1"},
        {"huge float", Value(1e20), Value::Type::Float, true, INT_MAX, 1e20, "1e+20"},
        {"huge negative", Value(-1e20), Value::Type::Float, true, INT_MIN, -1e20, "-1e+20"},
        {"nan", Value(nan), Value::Type::Float, true, 0, nan, "nan"},
        {"numeric text", Value("12"), Value::Type::String, false, 12, 12.0, "12"},
        {"huge text", Value("99999999999999999999"), Value::Type::String, false, INT_MAX, 1e20,
         "99999999999999999999"},
        {"word", Value("abc"), Value::Type::String, false, 0, 0.0, "abc"},
        {"true text", Value("true"), Value::Type::String, true, 0, 0.0, "true"},
        {"list", Value(ValueVector{Value(1)}), Value::Type::Vector, false, 0, 0.0, ""},
        {"map", Value(ValueMap{{"k", Value(1)}}), Value::Type::Map, false, 0, 0.0, ""},
    };
    for (const TypedReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.getType(), c.type);
        EXPECT_EQ(c.value.isInteger(), c.type == Value::Type::Integer);
        EXPECT_EQ(c.value.isNull(), c.type == Value::Type::None);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        // NaN is not equal to itself, so the comparison in the other branch would fail even for a
        // correct result.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.asDouble()));
        } else {
            EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        }
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueTest, FloatTextReadsBackAsTheSameNumber) {
    // 0.1 + 0.2 needs 17 significant digits, 0.30000000000000004; cut to 15 it would read back as
    // 0.3 and fail. The table above still wants plain "0.1" for 0.1, so printing 17 digits for
    // each number would not do either.
    for (double number : {1.0 / 3.0, 0.1 + 0.2, 1e-300, -123456.789, 3.0e38}) {
        EXPECT_EQ(std::strtod(Value(number).asString().c_str(), nullptr), number) << number;
    }
}

TEST(ValueTest, ListsAndMapsAreReadWithoutCopyingAndEmptyForOtherKinds) {
    Value nested(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}});
    // The reference points into nested, which must therefore outlive it.
    const ValueVector& list = nested.asValueMap().at("list").asValueVector();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].asString(), "two");
    // Asking for the wrong container kind gives an empty one instead of an error.
    EXPECT_TRUE(Value(5).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
}

TEST(ValueTest, CopiesAreDeepAndMovesLeaveNothingBehind) {
    ValueMap inner{{"1_1", Value(0)}, {"1_2", Value(7000)}};
    Value original(ValueMap{{"records", Value(inner)}});
    Value copy = original;
    EXPECT_EQ(copy, original);
    // Equal contents at different addresses show that the copy owns a map of its own.
    EXPECT_NE(&copy.asValueMap(), &original.asValueMap());

    Value moved = std::move(original);
    EXPECT_EQ(moved, copy);
    EXPECT_TRUE(original.isNull());  // NOLINT: a moved-from value is defined to hold nothing
    EXPECT_TRUE(original.asValueMap().empty());

    // Overwriting the copy must not disturb moved, which took over the contents of the original.
    copy = Value(3);
    EXPECT_EQ(moved.asValueMap().at("records").asValueMap().at("1_2").asInt(), 7000);
}

TEST(ValueTest, EqualityNeedsTheSameKindAndContents) {
    EXPECT_EQ(Value(), Value());
    // The kind counts as well as the content, so 1, 1.0, true and "1" differ although they look
    // alike.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{{"a", Value(1)}}));
    EXPECT_NE(Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{{"a", Value(2)}}));
    EXPECT_NE(Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{{"a ", Value(1)}}));
    EXPECT_NE(Value(ValueVector{Value(1)}), Value(ValueVector{Value(1), Value(1)}));
}

}  // namespace
}  // namespace engine
