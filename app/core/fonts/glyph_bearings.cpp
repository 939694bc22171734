/*
 * Finds the left and right bearing of a code point in the face of a family that lies closest to a
 * wanted weight and style. Faces learnt from font files take precedence over the built-in tables,
 * and once a family has one, its built-in faces are no longer consulted, even for a code point the
 * learnt face lacks. Built-in faces stay packed until first asked for and are then kept unpacked
 * under family and face.
 */
#include "core/fonts/glyph_bearings.h"

#include "core/fonts/bearing_code_points.h"
#include "core/utils/font_faces.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace vd {
namespace {

struct BundledFace {
    std::string_view family;
    std::string_view face;
    std::string_view packed;  // Base64 of little-endian (left, right) x 10000 per code point
};

// Generated at build time from the shipped font files by the same reader.
constexpr BundledFace kBundledBearings[] = {
#include "core/fonts/bundled_bearings.inc"
    {"", "", ""},  // ends the list, which may be empty
};

// Marks a code point the face has no glyph for. It is the lowest 16-bit value, so no real bearing
// may be stored as it.
constexpr std::int16_t kUncovered = -32768;

std::string lowerCased(std::string_view family) {
    return QString::fromUtf8(family.data(), qsizetype(family.size())).toLower().toStdString();
}

// Entry i belongs to the i-th value of bearingCodePoints(), so the packed data must follow that
// order. Data that ends early leaves the remaining points uncovered. The bytes 2C 01 read as 300,
// a bearing of 0.03.
std::map<std::uint32_t, GlyphBearing> unpack(std::string_view packed) {
    const QByteArray bytes = QByteArray::fromBase64(QByteArray(packed.data(), qsizetype(packed.size())));
    std::map<std::uint32_t, GlyphBearing> face;
    const auto points = bearingCodePoints();
    for (size_t i = 0; i < points.size() && qsizetype(4 * i + 4) <= bytes.size(); ++i) {
        const auto at = [&](size_t k) {
            return std::int16_t(std::uint16_t(std::uint8_t(bytes[qsizetype(k)])) |
                                std::uint16_t(std::uint8_t(bytes[qsizetype(k + 1)])) << 8);
        };
        const std::int16_t left = at(4 * i), right = at(4 * i + 2);
        if (left != kUncovered && right != kUncovered) face[points[i]] = GlyphBearing{left / 10000.0, right / 10000.0};
    }
    return face;
}

}  // namespace

// For weight 600 italic among "400", "700" and "700i" the distances are 10200, 10100 and 100, so
// "700i" wins.
std::optional<std::string> closestFaceKey(std::span<const std::string> keys, int weight, bool italic) {
    long best = 1L << 30;
    std::optional<std::string> choice;
    for (const std::string& key : keys) {
        const bool keyItalic = !key.empty() && key.back() == 'i';
        const std::string digits = keyItalic ? key.substr(0, key.size() - 1) : key;
        char* end = nullptr;
        const long parsed = std::strtol(digits.c_str(), &end, 10);
        // A key that is not wholly a number, such as an empty one, counts as weight 400.
        const long number = !digits.empty() && end == digits.c_str() + digits.size() ? parsed : 400;
        const long distance = std::labs(number - weight) + (keyItalic != italic ? 10000 : 0);
        // The strict comparison lets the earlier key keep a tie: for 400, "300" listed before
        // "500" wins.
        if (distance < best) {
            best = distance;
            choice = key;
        }
    }
    return choice;
}

GlyphBearings& GlyphBearings::instance() {
    static GlyphBearings bearings;
    return bearings;
}

std::optional<GlyphBearing> GlyphBearings::of(std::string_view family, std::uint32_t codePoint, bool italic,
                                              int weight) {
    if (const auto found = _registered.find(lowerCased(family)); found != _registered.end()) {
        std::vector<std::string> keys;
        for (const auto& [key, face] : found->second) keys.push_back(key);
        const auto key = closestFaceKey(keys, weight, italic);
        if (!key) return std::nullopt;
        const Face& face = std::ranges::find(found->second, *key, &std::pair<std::string, Face>::first)->second;
        const auto hit = face.find(codePoint);
        return hit == face.end() ? std::nullopt : std::optional(hit->second);
    }
    std::vector<std::string> keys;
    // The row that ends the list has an empty family, so an empty name must not match it.
    for (const BundledFace& row : kBundledBearings)
        if (!family.empty() && row.family == family) keys.emplace_back(row.face);
    const auto key = closestFaceKey(keys, weight, italic);
    if (!key) return std::nullopt;
    const std::string memo = std::string(family) + "|" + *key;
    auto unpacked = _unpacked.find(memo);
    if (unpacked == _unpacked.end()) {
        // The key came from a row of this family, so a row matches and the iterator is valid after
        // the loop.
        for (const BundledFace& row : kBundledBearings)
            if (row.family == family && row.face == *key) unpacked = _unpacked.emplace(memo, unpack(row.packed)).first;
    }
    const auto hit = unpacked->second.find(codePoint);
    return hit == unpacked->second.end() ? std::nullopt : std::optional(hit->second);
}

void GlyphBearings::registerFont(std::string_view family, std::string_view bytes) {
    auto bearings = parseGlyphBearings(bytes, bearingCodePoints());
    // Must return before the map is indexed below: an entry without faces would hide the family's
    // built-in tables.
    if (!bearings || bearings->empty()) return;
    const std::optional<FaceStyle> style = parseFaceStyle(bytes);
    const std::string key = fontFaceKey(style ? style->weight : 400, style && style->italic);
    auto& faces = _registered[lowerCased(family)];
    // A face registered again under the same key is replaced where it stands and keeps its place
    // in the tie order.
    const auto same = std::ranges::find(faces, key, &std::pair<std::string, Face>::first);
    if (same != faces.end())
        same->second = std::move(*bearings);
    else
        faces.emplace_back(key, std::move(*bearings));
}

}  // namespace vd
