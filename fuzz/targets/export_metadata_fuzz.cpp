// Encoded JPEG and PNG bytes with EXIF and XMP spliced in: the splicers must return the input or
// new bytes for anything, never throw or read outside it, and splicing the same metadata twice
// must change nothing more.
#include "engine/color/metadata/export_metadata.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray exif("II*\0\x08\0\0\0\0\0", 10);
    const QByteArray xmp("<x:xmpmeta/>");
    const QByteArray jpeg = vd::spliceJpegXmp(vd::spliceJpegExif(input, exif), xmp);
    if (vd::spliceJpegXmp(vd::spliceJpegExif(jpeg, exif), xmp) != jpeg) __builtin_trap();
    const QByteArray png = vd::splicePngXmp(vd::splicePngExif(input, exif), xmp);
    if (vd::splicePngXmp(vd::splicePngExif(png, exif), xmp) != png) __builtin_trap();
    return 0;
}
