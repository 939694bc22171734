// Puts a document's EXIF block and XMP packet into encoded JPEG and PNG bytes, replacing any the
// encoder wrote. Each answers new bytes, or the input unchanged when the input is not a
// well-formed JPEG leading run or PNG chunk sequence or the metadata cannot fit; none throws.
// Exports splice EXIF first and XMP second.
#pragma once

#include <QByteArray>

namespace vd {

inline constexpr qsizetype kMaxJpegExifBytes = 65525;
inline constexpr qsizetype kMaxJpegXmpBytes = 65502;

// The EXIF block is TIFF-structured, without an "Exif" prefix; the XMP packet is UTF-8.
QByteArray spliceJpegExif(const QByteArray& jpeg, const QByteArray& exif);
QByteArray spliceJpegXmp(const QByteArray& jpeg, const QByteArray& xmp);
QByteArray splicePngExif(const QByteArray& png, const QByteArray& exif);
QByteArray splicePngXmp(const QByteArray& png, const QByteArray& xmp);

}  // namespace vd
