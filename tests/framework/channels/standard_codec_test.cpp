// The standard codec against the toolkit's byte layout: known sequences, byte-exact round
// trips and refusal of malformed input.
#include "framework/channels/codec_error.h"
#include "framework/channels/standard_message_codec.h"
#include "framework/channels/standard_method_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vd {
namespace {

using Bytes = std::vector<uint8_t>;

// The size written in head has to match the text's length in bytes, because nothing here computes
// it. head is taken by value, so the insert extends a copy that is then returned.
Bytes withText(Bytes head, const std::string& text) {
    head.insert(head.end(), text.begin(), text.end());
    return head;
}

// One row is checked in both directions, so bytes must be exactly what the encoder picks for
// value, not merely something the decoder would accept.
struct KnownEncoding {
    const char* name;
    EncodableValue value;
    Bytes bytes;
};

TEST(StandardMessageCodec, EncodesAndDecodesKnownByteSequences) {
    // The lengths straddle the size prefix's forms. One byte holds a size up to 253, since 254 and
    // 255 announce a wider size, so 254 is the first length to need the uint16. 300 is 0x012c,
    // written 2c 01, and 70000 is 0x00011170, too big for a uint16, written 70 11 01 00.
    const std::string long254(254, 'x');
    const std::string long300(300, 'y');
    const std::string long70000(70000, 'z');
    // Integers are little-endian and take their width from the value, not the C++ type: 2147483647
    // goes out as type 3 with four bytes, 2147483648 as type 4 with eight. A double starts at an
    // offset divisible by 8. Alone, its type byte at offset 0 is followed by seven zeros of
    // padding; in the map row the type byte is at offset 5, so two zeros suffice.
    const std::vector<KnownEncoding> table = {
        {"null", EncodableValue(), {0}},
        {"true", true, {1}},
        {"false", false, {2}},
        {"int32", int64_t{0x12345678}, {3, 0x78, 0x56, 0x34, 0x12}},
        {"int32 -1", int64_t{-1}, {3, 0xff, 0xff, 0xff, 0xff}},
        {"int32 max", int64_t{2147483647}, {3, 0xff, 0xff, 0xff, 0x7f}},
        {"int32 min", int64_t{-2147483648LL}, {3, 0x00, 0x00, 0x00, 0x80}},
        {"int64 just above int32", int64_t{2147483648LL}, {4, 0, 0, 0, 0x80, 0, 0, 0, 0}},
        {"int64 just below int32", int64_t{-2147483649LL}, {4, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0xff}},
        {"int64", int64_t{0x1234567890abcdefLL}, {4, 0xef, 0xcd, 0xab, 0x90, 0x78, 0x56, 0x34, 0x12}},
        {"float64 aligned to 8",
         3.14159265358979311599796346854,
         {6, 0, 0, 0, 0, 0, 0, 0, 0x18, 0x2d, 0x44, 0x54, 0xfb, 0x21, 0x09, 0x40}},
        {"string", "hello world", withText({7, 11}, "hello world")},
        {"empty string", "", {7, 0}},
        {"non-ASCII string", "h\u263Aw", {7, 5, 0x68, 0xe2, 0x98, 0xba, 0x77}},
        {"size 254 takes 254 + uint16", long254, withText({7, 254, 254, 0}, long254)},
        {"size 300", long300, withText({7, 254, 0x2c, 0x01}, long300)},
        {"size 70000 takes 255 + uint32", long70000, withText({7, 255, 0x70, 0x11, 0x01, 0x00}, long70000)},
        {"uint8 list", EncodableBytes{1, 2, 255}, {8, 3, 1, 2, 255}},
        {"list", EncodableList{int64_t{1}, "a"}, {12, 2, 3, 1, 0, 0, 0, 7, 1, 'a'}},
        // The double inside the map is aligned from the start of the message, not of itself.
        {"map with double", EncodableMap{{"a", 1.5}}, {13, 1, 7, 1, 'a', 6, 0, 0, 0, 0, 0, 0, 0, 0, 0xf8, 0x3f}},
    };
    for (const auto& row : table) {
        // All rows fail at the same two lines, so the trace is what tells them apart.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StandardMessageCodec::encodeMessage(row.value), row.bytes);
        EXPECT_EQ(StandardMessageCodec::decodeMessage(row.bytes), row.value);
    }
}

TEST(StandardMessageCodec, RoundTripsNestedValuesByteForByte) {
    // The value puts a list, a null and a double in key position, nests empty containers and mixes
    // in multi-byte text, whose size counts UTF-8 bytes. The doubles sit at depth, so their
    // padding depends on everything written before them.
    const EncodableValue value = EncodableMap{
        {"nested", EncodableMap{{EncodableList{int64_t{1}, int64_t{2}}, EncodableBytes{0, 9, 255}},
                                {"mixed", EncodableList{1.5, "Grüße ✓", EncodableValue(), true, -2.25}}}},
        {int64_t{7}, int64_t{-9000000000LL}},
        {EncodableValue(), EncodableList{EncodableMap{}, EncodableList{}, EncodableBytes{}}},
        {"π", EncodableMap{{2.5, false}}},
    };
    const Bytes bytes = StandardMessageCodec::encodeMessage(value);
    const EncodableValue decoded = StandardMessageCodec::decodeMessage(bytes);
    EXPECT_EQ(decoded, value);
    // Value equality does not look at the order of map entries, so only the second encoding shows
    // that the order and the padding survived as well.
    EXPECT_EQ(StandardMessageCodec::encodeMessage(decoded), bytes);
}

TEST(StandardMessageCodec, KeepsMapEntriesInTheOrderTheyArrived) {
    // A peer may send keys in any order; re-encoding must not reorder them.
    const Bytes bytes = {13, 2, 7, 1, 'b', 3, 2, 0, 0, 0, 7, 1, 'a', 3, 1, 0, 0, 0};
    const EncodableValue decoded = StandardMessageCodec::decodeMessage(bytes);
    EXPECT_EQ(StandardMessageCodec::encodeMessage(decoded), bytes);
    // The maps compare equal although "b" arrived first and the literal lists "a" first. The byte
    // comparison above is therefore the check that holds the order.
    EXPECT_EQ(decoded, EncodableValue(EncodableMap{{"a", 1}, {"b", 2}}));
}

// A repeated key must be found among 690,000 earlier ones. Comparing each new key with all those
// before it would take some 238 billion comparisons, so the decoder needs a quicker lookup to
// finish in reasonable time.
TEST(StandardMessageCodec, DecodesMapsAsLargeAsAForwardedStartAllows) {
    // Just under 4 MiB of six-byte entries, then the first key again with a new value.
    constexpr int32_t kKeys = 690'000;
    Bytes bytes = {13, 255};
    // The count on the wire includes the repeated key, though decoding folds it into the first
    // entry. With a 6-byte header, 690,000 entries of 6 bytes and a last one of 10, the message
    // has 4,140,016 bytes, below the 4,194,304 of 4 MiB.
    const uint32_t count = kKeys + 1;
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(count >> shift));
    const auto appendInt = [&bytes](int32_t value) {
        bytes.push_back(3);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    for (int32_t key = 0; key < kKeys; ++key) {
        appendInt(key);
        // A lone 0 is a null value, which keeps the entry at six bytes: five for the int32 key and
        // one for this.
        bytes.push_back(0);
    }
    appendInt(0);
    appendInt(42);

    const EncodableValue decoded = StandardMessageCodec::decodeMessage(bytes);
    const EncodableMap* map = decoded.getIf<EncodableMap>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->size(), size_t{kKeys});
    // The later value wins but the entry keeps its first position: key 0 stays at the front and
    // now holds 42 instead of null.
    EXPECT_EQ(map->entries().front(), (EncodableMap::Entry{int64_t{0}, int64_t{42}}));
    EXPECT_EQ(map->entries().back(), (EncodableMap::Entry{int64_t{kKeys - 1}, EncodableValue()}));
}

TEST(StandardMessageCodec, RefusesMalformedMessagesWithoutOverreaching) {
    // Builds 100,000 lists of one element, each inside the last, around a null. It is well formed
    // apart from its depth, so only a limit on nesting can refuse it, and that limit must act
    // before recursion uses up the stack.
    Bytes deep;
    for (int i = 0; i < 100000; ++i) deep.insert(deep.end(), {12, 1});
    deep.push_back(0);
    // The announced sizes must be held against the bytes that remain before memory is reserved for
    // them. The list row claims 4,294,967,295 elements in a message of six bytes. The lone double
    // needs seven bytes of padding and has one.
    const std::vector<std::pair<const char*, Bytes>> table = {
        {"empty", {}},
        {"unknown type", {99}},
        {"int32 cut short", {3, 1, 2}},
        {"string longer than the message", {7, 5, 'a', 'b'}},
        {"list count far beyond the message", {12, 255, 0xff, 0xff, 0xff, 0xff}},
        {"map count far beyond the message", {13, 255, 0xff, 0xff, 0xff, 0x7f, 0}},
        {"byte list of 2 GiB announced", {8, 255, 0xff, 0xff, 0xff, 0x7f}},
        {"double without its padding", {6, 0}},
        {"bytes after the value", {0, 0}},
        {"nested too deeply", deep},
    };
    for (const auto& [name, bytes] : table) {
        SCOPED_TRACE(name);
        // Only CodecError passes. A std::bad_alloc or std::length_error from trusting an announced
        // size would fail the row.
        EXPECT_THROW(StandardMessageCodec::decodeMessage(bytes), CodecError);
    }
}

TEST(StandardMethodCodec, EncodesCallsAndEnvelopesInTheToolkitsLayout) {
    // A call is two values back to back, name then arguments, with no leading kind byte. Null
    // arguments still take their byte.
    EXPECT_EQ(StandardMethodCodec::encodeMethodCall({"probe", EncodableValue()}),
              (Bytes{7, 5, 'p', 'r', 'o', 'b', 'e', 0}));
    EXPECT_EQ(StandardMethodCodec::encodeSuccessEnvelope(int64_t{42}), (Bytes{0, 3, 42, 0, 0, 0}));
    // The envelope's leading byte counts toward the double's alignment.
    EXPECT_EQ(StandardMethodCodec::encodeSuccessEnvelope(1.0),
              (Bytes{0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}));
    // After the kind byte 1 come exactly three values: code, message and details. Absent details
    // are written as null, not left out.
    EXPECT_EQ(StandardMethodCodec::encodeErrorEnvelope("E_X", std::string("bad"), EncodableValue()),
              (Bytes{1, 7, 3, 'E', '_', 'X', 7, 3, 'b', 'a', 'd', 0}));
}

TEST(StandardMethodCodec, DecodesWhatItEncodes) {
    const MethodCall call{"beginSession", EncodableMap{{"path", "/tmp/ü.mp4"}, {"fps", 30.0}}};
    EXPECT_EQ(StandardMethodCodec::decodeMethodCall(StandardMethodCodec::encodeMethodCall(call)), call);

    const auto ok = StandardMethodCodec::decodeEnvelope(StandardMethodCodec::encodeSuccessEnvelope("done"));
    EXPECT_EQ(ok, MethodResponse::success("done"));
    const auto failed = StandardMethodCodec::decodeEnvelope(
        StandardMethodCodec::encodeErrorEnvelope("NO_SESSION", std::string("none"), int64_t{3}));
    EXPECT_EQ(failed, MethodResponse::error("NO_SESSION", std::string("none"), int64_t{3}));
    // A null message decodes to no message at all, not to an empty string.
    const auto noMessage = StandardMethodCodec::decodeEnvelope(Bytes{1, 7, 1, 'E', 0, 0});
    EXPECT_EQ(noMessage, MethodResponse::error("E", std::nullopt));
    // An empty reply is a valid answer meaning that nobody handled the call, whereas the message
    // codec refuses empty input.
    EXPECT_TRUE(StandardMethodCodec::decodeEnvelope(Bytes{}).isNotImplemented());
}

TEST(StandardMethodCodec, RefusesMalformedCallsAndEnvelopes) {
    EXPECT_THROW(StandardMethodCodec::decodeMethodCall(Bytes{3, 1, 0, 0, 0, 0}), CodecError);  // name not text
    EXPECT_THROW(StandardMethodCodec::decodeMethodCall(Bytes{7, 1, 'x'}), CodecError);         // no arguments
    EXPECT_THROW(StandardMethodCodec::decodeMethodCall(Bytes{7, 1, 'x', 0, 0}), CodecError);   // trailing bytes
    EXPECT_THROW(StandardMethodCodec::decodeEnvelope(Bytes{2, 0}), CodecError);                // unknown kind
    EXPECT_THROW(StandardMethodCodec::decodeEnvelope(Bytes{1, 0, 0, 0}), CodecError);          // code not text
    EXPECT_THROW(StandardMethodCodec::decodeEnvelope(Bytes{0, 0, 0}), CodecError);             // trailing bytes
}

}  // namespace
}  // namespace vd
