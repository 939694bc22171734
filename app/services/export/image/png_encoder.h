// PNG files of export pixels: RGB when the picture is opaque, RGBA otherwise, tagged with the
// sRGB colour profile, Paeth-filtered at compression level 6, with optional EXIF and XMP.
#pragma once

#include <QByteArray>

#include <optional>

namespace vd {

// The profile chunk's name; viewers show it as the picture's colour space.
inline constexpr const char* kSrgbProfileName = "sRGB IEC61966-2.1";

struct PngEncodeJob {
    QByteArray rgba;  // straight 8-bit RGBA, rows top first, width × height × 4 bytes
    int width = 0;
    int height = 0;
    bool opaque = false;  // write three channels, dropping alpha
    int compressionLevel = 6;
    std::optional<QByteArray> exif;
    std::optional<QByteArray> xmp;
};

// The sRGB ICC profile embedded in every export.
const QByteArray& srgbIccProfile();

// The file bytes. Throws std::invalid_argument for a size that does not match the pixels and
// std::runtime_error when the writer fails.
QByteArray encodePng(const PngEncodeJob& job);

}  // namespace vd
