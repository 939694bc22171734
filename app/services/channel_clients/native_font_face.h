// One face of an installed font family as the fonts channel describes it.
#pragma once

#include "framework/channels/encodable_value.h"

#include <stdexcept>
#include <string>

namespace vd {

// A face map with a missing or mistyped key.
class FontFaceFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct NativeFontFace {
    std::string path;
    int64_t faceIndex = 0;
    int64_t weight = 400;
    bool italic = false;
    std::string postScriptName;

    bool operator==(const NativeFontFace&) const = default;
    // Throws FontFaceFormatError.
    static NativeFontFace fromMap(const EncodableMap& map);
};

}  // namespace vd
