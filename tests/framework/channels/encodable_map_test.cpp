// Maps of channel values: building from many entries at once agrees with setting them one by
// one, and equality and hashing ignore entry order at any size.
#include "framework/channels/encodable_value.h"
#include "framework/channels/standard_message_codec.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vd {
namespace {

using Entries = std::vector<EncodableMap::Entry>;

// The reference for the table below: each set call runs in list order, so a repeated key meets the
// entry that an earlier call left in the map.
EncodableMap setInTurn(const Entries& entries) {
    EncodableMap map;
    for (const auto& [key, value] : entries) map.set(key, value);
    return map;
}

// Keys 0..count-1 mapped to their square, in the given order.
EncodableMap numbered(int count, bool reversed) {
    Entries entries;
    for (int i = 0; i < count; ++i) {
        // With count 3 the forward order is 0, 1, 2 and the reversed order is 2, 1, 0. Both hold
        // the same pairs, since each value is computed from its key and not from its position.
        const int64_t key = reversed ? count - 1 - i : i;
        entries.emplace_back(key, key * key);
    }
    return EncodableMap(std::move(entries));
}

TEST(EncodableMap, BuildingFromEntriesMatchesSettingThemInTurn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rows carry no expected map, because the result of setInTurn is the expectation. In the
    // second row the keys a, b, a, a with values 1 to 4 come down to a=4 followed by b=2.
    const struct {
        const char* name;
        Entries entries;
    } table[] = {
        {"no repeats", {{"a", 1}, {"b", 2}, {"c", 3}}},
        {"a repeated key keeps its first place and its last value", {{"a", 1}, {"b", 2}, {"a", 3}, {"a", 4}}},
        {"int and double keys stay apart", {{int64_t{1}, "int"}, {1.0, "double"}, {int64_t{1}, "int again"}}},
        {"zero and negative zero are one key", {{0.0, "plus"}, {"x", 1}, {-0.0, "minus"}}},
        {"NaN keys never match", {{nan, 1}, {nan, 2}}},
        {"list keys compare by content",
         {{EncodableList{1, 2}, "a"}, {EncodableList{2, 1}, "b"}, {EncodableList{1, 2}, "c"}}},
        {"map keys compare in any order",
         {{EncodableMap{{"p", 1}, {"q", 2}}, "first"}, {EncodableMap{{"q", 2}, {"p", 1}}, "second"}}},
        {"null and empty keys", {{EncodableValue(), 1}, {"", 2}, {EncodableBytes{}, 3}, {EncodableValue(), 4}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Compared as bytes, which also checks the entry order.
        EXPECT_EQ(StandardMessageCodec::encodeMessage(EncodableMap(row.entries)),
                  StandardMessageCodec::encodeMessage(setInTurn(row.entries)));
    }
}

TEST(EncodableMap, EqualityAndHashIgnoreOrderAtAnySize) {
    for (const int count : {3, 50}) {
        SCOPED_TRACE(count);
        const EncodableMap forward = numbered(count, false);
        const EncodableMap backward = numbered(count, true);
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(hashValue(forward), hashValue(backward));

        Entries changedValue(forward.entries());
        // The last forward entry is 2 to 4 for count 3 and 49 to 2401 for count 50. No square is
        // -1, so the maps differ in one value while their size and keys stay the same.
        changedValue.back().second = int64_t{-1};
        EXPECT_NE(forward, EncodableMap(changedValue));

        Entries changedKey(forward.entries());
        // A text key can't repeat one of the integer keys, so the map keeps its size and the
        // difference must be found by key.
        changedKey.back().first = "other";
        EXPECT_NE(forward, EncodableMap(changedKey));
    }
    // Each entry of the smaller map is also in the larger one, so looking up one side's entries in
    // the other is not enough: the sizes count too.
    EXPECT_NE(numbered(50, false), numbered(49, false));
    // The two zeros compare equal though their bits differ, so a hash taken from the raw bits
    // would split equal keys.
    EXPECT_EQ(hashValue(0.0), hashValue(-0.0));
    EXPECT_NE(EncodableValue(int64_t{1}), EncodableValue(1.0));
}

}  // namespace
}  // namespace vd
