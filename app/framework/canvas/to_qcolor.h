// The one place an ARGB value colour becomes a QColor, for handing to QPainter.
#pragma once

#include <QColor>

#include <cstdint>

namespace vd {

inline QColor toQColor(std::uint32_t argb) {
    return QColor::fromRgba(argb);
}

}  // namespace vd
