// The sRGB profile every exported picture carries: a 2,524-byte version 2.1 display profile with
// matrix and tone-curve tags, built by our own code so that its bytes never change with a library.
#pragma once

#include <QByteArray>

#include <string>

namespace vd {

// An ICC profile as an encoder embeds it: the name it is written under and its data.
struct CodecIccProfile {
    std::string name;
    QByteArray data;
    bool compressed = false;  // the data is handed over as it is; a PNG writer deflates it itself
};

// Built once; the same bytes on every call.
const QByteArray& srgbIccProfile();
// Named "ICC_PROFILE", the data prefixed by chunk 1 of 1, as a JPEG APP2 segment holds it.
CodecIccProfile srgbIccForJpeg();
// Named "sRGB IEC61966-2.1", for a PNG iCCP chunk.
CodecIccProfile srgbIccForPng();

}  // namespace vd
