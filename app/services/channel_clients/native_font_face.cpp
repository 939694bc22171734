/*
 * Decodes a channel map into a font face through two checked lookups, one for an exact type and
 * one for numbers. The first missing or mistyped key throws, so a partly filled face is never
 * returned.
 */
#include "services/channel_clients/native_font_face.h"

namespace vd {

namespace {

// The reference points into the map, so it is valid only while the map is.
template <typename T>
const T& member(const EncodableMap& map, const char* key) {
    const EncodableValue* value = map.find(key);
    const T* typed = value ? value->getIf<T>() : nullptr;
    if (!typed) throw FontFaceFormatError(std::string("font face without a valid ") + key);
    return *typed;
}

int64_t number(const EncodableMap& map, const char* key) {
    const EncodableValue* value = map.find(key);
    if (value) {
        if (const auto* whole = value->getIf<int64_t>()) return *whole;
        // The range test also rejects NaN and keeps the cast defined; the cast drops the fraction,
        // so 400.7 gives 400.
        if (const auto* real = value->getIf<double>(); real && *real >= -1e15 && *real <= 1e15)
            return static_cast<int64_t>(*real);
    }
    throw FontFaceFormatError(std::string("font face without a valid ") + key);
}

}  // namespace

NativeFontFace NativeFontFace::fromMap(const EncodableMap& map) {
    NativeFontFace face;
    face.path = member<std::string>(map, "path");
    face.faceIndex = number(map, "faceIndex");
    face.weight = number(map, "weight");
    face.italic = member<bool>(map, "italic");
    face.postScriptName = member<std::string>(map, "postScriptName");
    return face;
}

}  // namespace vd
