// com.tessaryn/fonts: the installed font families and the files that hold each face, from
// fontconfig.
#pragma once

#include "framework/channels/encodable_value.h"

#include <string>
#include <vector>

namespace vd {

class BinaryMessenger;

class FontsChannel {
  public:
    // extraFontDirs (the fonts the application ships) are made known to fontconfig first, so
    // they are listed beside the system's.
    explicit FontsChannel(BinaryMessenger& messenger, std::vector<std::string> extraFontDirs = {});

    // Family names sorted by plain character comparison, without repeats.
    static EncodableList availableFontFamilies();
    // One face map {path, faceIndex, weight, italic, postScriptName} per face of exactly that
    // family; empty when it is not installed.
    static EncodableList fontFaceFiles(const std::string& family);
};

}  // namespace vd
