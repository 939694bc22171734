// PNG files of export pixels: RGB when the picture is opaque, RGBA otherwise, tagged with the
// sRGB colour profile, Paeth-filtered at compression level 6. Metadata is spliced in afterwards.
#pragma once

#include <QByteArray>

namespace vd {

struct PngEncodeJob {
    QByteArray rgba;  // straight 8-bit RGBA, rows top first, width × height × 4 bytes
    int width = 0;
    int height = 0;
    bool opaque = false;  // write three channels, dropping alpha
    int compressionLevel = 6;
};

// The file bytes. Throws std::invalid_argument for a size that does not match the pixels and
// std::runtime_error when the writer fails.
QByteArray encodePng(const PngEncodeJob& job);

}  // namespace vd
