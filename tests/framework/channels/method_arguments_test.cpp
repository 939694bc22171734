// Argument reading with the exact-conversion rule, and the probe answer.
#include "framework/channels/method_arguments.h"
#include "framework/channels/probe_answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vd {
namespace {

TEST(MethodArguments, ConvertsNumbersOnlyWhenExact) {
    // One value with what each of the three readers must give for it; nullopt means that the
    // reader refuses to convert.
    struct Row {
        const char* name;
        EncodableValue value;
        std::optional<double> asDoubleValue;
        std::optional<int64_t> asIntValue;
        std::optional<bool> asBoolValue;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The large rows sit at the limits of exactness. 9007199254740993 is 2^53 + 1, which falls
    // between two neighbouring doubles. The int64 maximum is 2^63 - 1 and would round up to 2^63,
    // while the minimum is -2^63, a power of two that a double holds exactly.
    const std::vector<Row> table = {
        {"int where a double is expected", int64_t{3}, 3.0, 3, std::nullopt},
        {"whole double where an int is expected", 2.0, 2.0, 2, std::nullopt},
        {"2.5 where an int is expected", 2.5, 2.5, std::nullopt, std::nullopt},
        {"NaN stays a double for the method to judge", nan, nan, std::nullopt, std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), std::nullopt,
         std::nullopt},
        {"2^63 does not fit an int", 9223372036854775808.0, 9223372036854775808.0, std::nullopt, std::nullopt},
        {"int beyond a double's precision", int64_t{9007199254740993LL}, std::nullopt, 9007199254740993LL,
         std::nullopt},
        {"int64 max has no exact double", std::numeric_limits<int64_t>::max(), std::nullopt,
         std::numeric_limits<int64_t>::max(), std::nullopt},
        {"int64 min is exact", std::numeric_limits<int64_t>::min(), -9223372036854775808.0,
         std::numeric_limits<int64_t>::min(), std::nullopt},
        {"0 where a bool is expected", int64_t{0}, 0.0, 0, false},
        {"1.0 where a bool is expected", 1.0, 1.0, 1, true},
        {"2 is no bool", int64_t{2}, 2.0, 2, std::nullopt},
        {"bool", true, std::nullopt, std::nullopt, true},
        {"text is no number", "3", std::nullopt, std::nullopt, std::nullopt},
        {"null", EncodableValue(), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto d = asDouble(row.value);
        // Presence is compared apart from the value, because NaN is unequal to itself and
        // comparing the two optionals directly would fail the NaN row.
        EXPECT_EQ(d.has_value(), row.asDoubleValue.has_value());
        if (d && row.asDoubleValue) {
            EXPECT_TRUE(*d == *row.asDoubleValue || (std::isnan(*d) && std::isnan(*row.asDoubleValue)));
        }
        // Neither integers nor bools have a NaN, so here the optionals can be compared whole, with
        // nullopt equal to nullopt.
        EXPECT_EQ(asInt(row.value), row.asIntValue);
        EXPECT_EQ(asBool(row.value), row.asBoolValue);
    }
}

TEST(MethodArguments, ReadsMapKeysAndTreatsOtherShapesAsAllAbsent) {
    // The last entry has the integer 1 as its key. It is there for the lookup of the text "1"
    // further down, which must not find it.
    const EncodableValue arguments =
        EncodableMap{{"width", int64_t{1920}},       {"fps", 29.97}, {"path", "/tmp/a.mp4"},
                     {"rgba", EncodableBytes{1, 2}}, {"scale", 2.5}, {int64_t{1}, "not a text key"}};
    const MethodArguments args(arguments);
    // The entry holds an integer, and 1920 has an exact double, so the double reader accepts it.
    // The integer reader refuses 29.97 and 2.5 because nothing is rounded or cut off.
    EXPECT_EQ(args.getDouble("width"), 1920.0);
    EXPECT_EQ(args.getInt("fps"), std::nullopt);
    EXPECT_EQ(args.getInt("scale"), std::nullopt);
    EXPECT_EQ(args.getDouble("fps"), 29.97);
    // Text and bytes come back as pointers, with null for absent, so the assertion has to stop the
    // test before the pointer is followed.
    ASSERT_NE(args.getString("path"), nullptr);
    EXPECT_EQ(*args.getString("path"), "/tmp/a.mp4");
    // An entry that exists with another type reads the same as a missing one: the number is not
    // turned into text.
    EXPECT_EQ(args.getString("width"), nullptr);
    ASSERT_NE(args.getBytes("rgba"), nullptr);
    EXPECT_EQ(args.getBytes("rgba")->size(), 2u);
    EXPECT_EQ(args.getInt("missing"), std::nullopt);
    EXPECT_EQ(args.find("1"), nullptr);

    // Null, a text and a list stand in for the argument map. The text equals the key that is
    // looked up, so a match on the value itself would show.
    for (const EncodableValue& notAMap : {EncodableValue(), EncodableValue("width"), EncodableValue(EncodableList{})}) {
        const MethodArguments none(notAMap);
        EXPECT_EQ(none.find("width"), nullptr);
        EXPECT_EQ(none.getDouble("width"), std::nullopt);
        EXPECT_EQ(none.getString("path"), nullptr);
    }
}

TEST(ProbeAnswer, AvailableHasNoReasonKey) {
    EXPECT_EQ(probeAvailable(), EncodableValue(EncodableMap{{"available", true}}));
    // A size of 1 rules out a reason key that is present but null, which a caller testing for the
    // key would take as a reason.
    EXPECT_EQ(asMap(probeAvailable())->size(), 1u);
    // The reason travels as text, so these exact spellings are part of what the other end reads.
    EXPECT_EQ(probeUnavailable(ProbeUnavailableReason::Hardware),
              EncodableValue(EncodableMap{{"available", false}, {"reason", "hardware"}}));
    EXPECT_EQ(probeUnavailable(ProbeUnavailableReason::OsVersion),
              EncodableValue(EncodableMap{{"available", false}, {"reason", "osVersion"}}));
}

}  // namespace
}  // namespace vd
