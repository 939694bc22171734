/*
 * Undoes premultiplication over a whole slice, for kernels that compare colours whatever their
 * alpha.
 */
#include "engine/filters/stylize/stylize_common.h"

#include "engine/filters/engine/straight_color.h"

namespace vd {

QByteArray straightRows(const BandSlice& slice) {
    QByteArray copy = slice.bytes;
    // The copy shares its bytes with the slice until data() detaches it, so the slice stays
    // unchanged.
    auto* p = reinterpret_cast<std::uint8_t*>(copy.data());
    for (qsizetype i = 0; i + 3 < copy.size(); i += 4) {
        const std::uint8_t a = p[i + 3];
        for (int c = 0; c < 3; ++c) p[i + c] = toStraight(p[i + c], a);
    }
    return copy;
}

}  // namespace vd
