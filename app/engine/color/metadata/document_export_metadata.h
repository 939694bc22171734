// What an exported picture carries of its document's metadata: an XMP packet of the descriptive
// fields (title, author, copyright, description, keywords, rating) and the kept EXIF block, which
// loses its location when the document asks for that.
#pragma once

#include "layers/document_records/document_metadata.h"

#include <QByteArray>

#include <optional>

namespace vd {

// The UTF-8 XMP packet of the descriptive fields; empty when every one is at its default.
// Characters XML cannot hold are left out.
QByteArray xmpPacketOf(const DocumentMetadata& metadata);

// The EXIF block with its GPS directory taken out: the pointer to it is removed from the first
// directory and the directory and its values are overwritten with zeros. The block unchanged when
// it has no GPS directory; none when it cannot be read safely, so that no location is exported.
std::optional<QByteArray> exifWithoutLocation(const QByteArray& exif);

// The EXIF block an export carries: none without one (or an empty one), else the block, without
// its location when the metadata says so.
std::optional<QByteArray> exportedExifOf(const DocumentMetadata& metadata);

}  // namespace vd
