// Finished stills: pixels to PNG bytes, optionally laid onto an opaque matte colour first.
// The encoding runs on a worker with its own copy of the pixels.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <optional>

namespace vd {

struct DocumentMetadata;

struct ExportMetadata {
    std::optional<QByteArray> exif;
    std::optional<QByteArray> xmp;
};

// What a still exported from a document carries of its metadata: its EXIF block (without its
// location when the document asks for that) and the XMP packet of its descriptive fields, each
// only when there is one.
ExportMetadata exportMetadataOf(const DocumentMetadata& metadata);

// Every pixel made opaque over colour: a = 255 stays, a = 0 takes the colour, others blend as
// (c·a + m·(255 − a)) ÷ 255 in whole numbers.
QByteArray flattenOntoMatte(const QByteArray& rgba, const QColor& color);

class ExportService {
  public:
    // The image's pixels as straight 8-bit RGBA; throws std::runtime_error "Failed to read
    // image pixels" for an image that gives none.
    static QByteArray readStraightRgba(const QImage& image);

    Task<QByteArray> encode(const QImage& image, ExportMetadata metadata = {},
                            std::optional<QColor> opaqueMatte = std::nullopt) const;
    Task<QByteArray> encodeRgba(QByteArray rgba, int width, int height, ExportMetadata metadata = {},
                                std::optional<QColor> opaqueMatte = std::nullopt) const;
};

}  // namespace vd
