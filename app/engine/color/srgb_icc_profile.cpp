/*
 * Assembles an ICC profile in memory from constants and the sRGB transfer curve. Small writers
 * append big-endian numbers, the element functions turn them into tag bodies, and build lays those
 * out behind the header and the tag table. The finished bytes are kept in a static, from which the
 * JPEG and PNG forms are made.
 */
#include "engine/color/srgb_icc_profile.h"

#include "core/graphics/srgb_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vd {
namespace {

constexpr int kCurveEntries = 1024;

struct TagPlace {
    const char* signature;
    uint32_t offset;
    uint32_t size;
};

// Most significant byte first, as ICC numbers are stored: 1024 becomes 00 00 04 00.
void put32(QByteArray& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>((value >> shift) & 0xFF));
}

void put16(QByteArray& out, uint16_t value) {
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value & 0xFF));
}

// round(v × 65536), halves away from zero, as a signed 32-bit value.
uint32_t s15(double v) {
    return static_cast<uint32_t>(static_cast<int32_t>(std::round(v * 65536.0)));
}

// The eight bytes that open a tag body: its four-letter type and four reserved zeros.
QByteArray element(const char* type) {
    QByteArray out(type, 4);
    put32(out, 0);
    return out;
}

QByteArray descElement() {
    QByteArray out = element("desc");
    const QByteArray text("sRGB IEC61966-2.1");
    // The length counts the closing zero byte: 18 for these 17 characters.
    put32(out, static_cast<uint32_t>(text.size() + 1));
    out.append(text).append('\0');
    out.append(QByteArray(78, '\0'));  // Unicode and ScriptCode parts, both empty
    return out;
}

QByteArray textElement() {
    QByteArray out = element("text");
    out.append("No copyright, use freely").append('\0');
    return out;
}

QByteArray xyzElement(double x, double y, double z) {
    QByteArray out = element("XYZ ");
    put32(out, s15(x));
    put32(out, s15(y));
    put32(out, s15(z));
    return out;
}

QByteArray curveElement() {
    QByteArray out = element("curv");
    put32(out, kCurveEntries);
    for (int i = 0; i < kCurveEntries; ++i) {
        // Dividing by 1023, not 1024, makes the last entry stand for exactly 1.0, stored as 65535.
        const double value = std::round(srgbToLinear(i / double(kCurveEntries - 1)) * 65535.0);
        put16(out, static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0)));
    }
    return out;
}

QByteArray header(uint32_t size, uint32_t tagCount) {
    QByteArray out;
    put32(out, size);
    put32(out, 0);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    out.append("\x02\x10\x00\x00", 4);
    out.append("mntrRGB XYZ ", 12);
    for (uint16_t part : {2026, 9, 21, 0, 0, 0}) put16(out, part);
    out.append("acsp", 4);
    out.append(QByteArray(28, '\0'));
    put32(out, s15(0.9642));
    put32(out, s15(1.0));
    put32(out, s15(0.8249));
    out.append(QByteArray(48, '\0'));
    put32(out, tagCount);
    return out;
}

QByteArray build() {
    const std::pair<const char*, QByteArray> elements[] = {
        {"desc", descElement()},
        {"cprt", textElement()},
        {"wtpt", xyzElement(0.9642, 1.0, 0.8249)},
        {"rXYZ", xyzElement(0.4360747, 0.2225045, 0.0139322)},
        {"gXYZ", xyzElement(0.3850649, 0.7168786, 0.0971045)},
        {"bXYZ", xyzElement(0.1430804, 0.0606169, 0.7141733)},
        {"rTRC", curveElement()},
    };
    constexpr uint32_t kTagCount = 9;
    // The header with its tag count takes 132 bytes and each table entry 12, so the data starts at
    // 240. kTagCount must equal the elements plus the two shared curves, or every offset is wrong.
    constexpr uint32_t kDataStart = 132 + 12 * kTagCount;
    std::vector<TagPlace> places;
    QByteArray data;
    for (const auto& [signature, bytes] : elements) {
        // The size is taken before padding: "cprt" starts at 348 with 33 bytes, and three zeros
        // put the next tag at 384.
        places.push_back({signature, kDataStart + static_cast<uint32_t>(data.size()), static_cast<uint32_t>(bytes.size())});
        data.append(bytes);
        while (data.size() % 4 != 0) data.append('\0');
    }
    // The green and blue curves share the red curve's bytes.
    places.push_back({"gTRC", places.back().offset, places.back().size});
    // back() is now the green entry, which already carries the red curve's offset and size.
    places.push_back({"bTRC", places.back().offset, places.back().size});
    QByteArray profile = header(kDataStart + static_cast<uint32_t>(data.size()), kTagCount);
    for (const TagPlace& place : places) {
        profile.append(place.signature, 4);
        put32(profile, place.offset);
        put32(profile, place.size);
    }
    return profile.append(data);
}

}  // namespace

const QByteArray& srgbIccProfile() {
    static const QByteArray profile = build();
    return profile;
}

CodecIccProfile srgbIccForJpeg() {
    // At 2,526 bytes with the prefix, the data fits a single JPEG segment, so it needs no
    // splitting.
    return {"ICC_PROFILE", QByteArray("\x01\x01", 2) + srgbIccProfile()};
}

CodecIccProfile srgbIccForPng() {
    return {"sRGB IEC61966-2.1", srgbIccProfile()};
}

}  // namespace vd
