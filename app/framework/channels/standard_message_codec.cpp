#include "framework/channels/standard_message_codec.h"

#include "framework/channels/byte_reader.h"
#include "framework/channels/byte_writer.h"
#include "framework/channels/codec_error.h"

#include <algorithm>
#include <limits>
#include <string>

namespace vd {

namespace {

enum class TypeByte : uint8_t {
    Null = 0,
    True = 1,
    False = 2,
    Int32 = 3,
    Int64 = 4,
    Float64 = 6,
    String = 7,
    Uint8List = 8,
    List = 12,
    Map = 13,
};

// Nesting deeper than any real message; stops a hostile message from exhausting the stack.
constexpr int kMaxDepth = 256;

void writeType(ByteWriter& writer, TypeByte type) {
    writer.writeByte(static_cast<uint8_t>(type));
}

std::span<const uint8_t> asBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct ValueWriter {
    ByteWriter& writer;

    void operator()(std::monostate) const { writeType(writer, TypeByte::Null); }
    void operator()(bool value) const { writeType(writer, value ? TypeByte::True : TypeByte::False); }
    void operator()(int64_t value) const {
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
            writeType(writer, TypeByte::Int32);
            writer.writeInt32(static_cast<int32_t>(value));
        } else {
            writeType(writer, TypeByte::Int64);
            writer.writeInt64(value);
        }
    }
    void operator()(double value) const {
        writeType(writer, TypeByte::Float64);
        writer.writeAlignment(8);
        writer.writeDouble(value);
    }
    void operator()(const std::string& value) const {
        writeType(writer, TypeByte::String);
        writer.writeSize(value.size());
        writer.writeBytes(asBytes(value));
    }
    void operator()(const EncodableBytes& value) const {
        writeType(writer, TypeByte::Uint8List);
        writer.writeSize(value.size());
        writer.writeBytes(value);
    }
    void operator()(const EncodableList& value) const {
        writeType(writer, TypeByte::List);
        writer.writeSize(value.size());
        for (const auto& element : value) StandardMessageCodec::writeValue(writer, element);
    }
    void operator()(const EncodableMap& value) const {
        writeType(writer, TypeByte::Map);
        writer.writeSize(value.size());
        for (const auto& [key, element] : value.entries()) {
            StandardMessageCodec::writeValue(writer, key);
            StandardMessageCodec::writeValue(writer, element);
        }
    }
};

EncodableValue readValueAtDepth(ByteReader& reader, int depth);

// Reserving for the announced count alone would let nested containers each claim the whole
// rest of the message before any element is read; past this many, storage grows as elements
// arrive.
constexpr uint32_t kMaxReservedElements = 1024;

uint32_t elementsToReserve(uint32_t count) {
    return std::min(count, kMaxReservedElements);
}

EncodableList readList(ByteReader& reader, int depth) {
    const uint32_t count = reader.readSize();
    // Every element takes at least one byte, so a larger count is a lie; refuse it before reserving.
    if (count > reader.remaining()) throw CodecError("message corrupted: list longer than message");
    EncodableList list;
    list.reserve(elementsToReserve(count));
    for (uint32_t i = 0; i < count; ++i) list.push_back(readValueAtDepth(reader, depth + 1));
    return list;
}

EncodableMap readMap(ByteReader& reader, int depth) {
    const uint32_t count = reader.readSize();
    if (uint64_t{count} * 2 > reader.remaining()) throw CodecError("message corrupted: map longer than message");
    std::vector<EncodableMap::Entry> entries;
    entries.reserve(elementsToReserve(count));
    for (uint32_t i = 0; i < count; ++i) {
        EncodableValue key = readValueAtDepth(reader, depth + 1);
        entries.emplace_back(std::move(key), readValueAtDepth(reader, depth + 1));
    }
    return EncodableMap(std::move(entries));
}

EncodableValue readValueAtDepth(ByteReader& reader, int depth) {
    if (depth > kMaxDepth) throw CodecError("message corrupted: nested too deeply");
    const uint8_t type = reader.readByte();
    switch (static_cast<TypeByte>(type)) {
        case TypeByte::Null:
            return EncodableValue();
        case TypeByte::True:
            return EncodableValue(true);
        case TypeByte::False:
            return EncodableValue(false);
        case TypeByte::Int32:
            return EncodableValue(int64_t{reader.readInt32()});
        case TypeByte::Int64:
            return EncodableValue(reader.readInt64());
        case TypeByte::Float64:
            reader.readAlignment(8);
            return EncodableValue(reader.readDouble());
        case TypeByte::String: {
            const auto bytes = reader.readBytes(reader.readSize());
            return EncodableValue(std::string(bytes.begin(), bytes.end()));
        }
        case TypeByte::Uint8List: {
            const auto bytes = reader.readBytes(reader.readSize());
            return EncodableValue(EncodableBytes(bytes.begin(), bytes.end()));
        }
        case TypeByte::List:
            return EncodableValue(readList(reader, depth));
        case TypeByte::Map:
            return EncodableValue(readMap(reader, depth));
    }
    throw CodecError("message corrupted: unknown type byte " + std::to_string(type));
}

}  // namespace

void StandardMessageCodec::writeValue(ByteWriter& writer, const EncodableValue& value) {
    std::visit(ValueWriter{writer}, static_cast<const EncodableVariant&>(value));
}

EncodableValue StandardMessageCodec::readValue(ByteReader& reader) {
    return readValueAtDepth(reader, 0);
}

std::vector<uint8_t> StandardMessageCodec::encodeMessage(const EncodableValue& value) {
    std::vector<uint8_t> buffer;
    ByteWriter writer(buffer);
    writeValue(writer, value);
    return buffer;
}

EncodableValue StandardMessageCodec::decodeMessage(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    EncodableValue value = readValue(reader);
    if (!reader.atEnd()) throw CodecError("message corrupted: bytes after the value");
    return value;
}

}  // namespace vd
