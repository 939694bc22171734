// A structural check of KTX 1.1 bytes before the renderer's KTX reader, which trusts every size
// in the file, is given them: environment and sky files come from caches on disk that a crash
// can truncate or anyone can edit.
#pragma once

#include <QByteArray>

namespace vd {

// Throws std::runtime_error("the <what> is not a usable KTX file") unless the header is a
// little-endian KTX 1.1 cube (6 faces, 1..16 levels, square faces up to 8192) and every key-value
// entry and image level lies inside the bytes.
void checkShowcaseKtxCube(const QByteArray& bytes, const char* what);

}  // namespace vd
