// A structural check of PNG bytes before a decoder sees them: libpng allocates what a chunk's
// length claims, so a few hundred bytes claiming a gigabyte-long chunk would cost that much
// memory and time before failing.
#pragma once

#include <QByteArray>

namespace vd {

// False for PNG bytes with a chunk whose claimed length runs past the end of the bytes; true for
// every other input (other formats are left to their decoders).
bool pngChunksFit(const QByteArray& bytes);

}  // namespace vd
