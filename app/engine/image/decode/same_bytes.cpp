/*
 * Compares sizes, then buffer pointers, and the bytes themselves last.
 */
#include "engine/image/decode/same_bytes.h"

namespace vd {

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    return a.constData() == b.constData() || a == b;
}

}  // namespace vd
