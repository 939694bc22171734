// The picture a Showcase names as its own icon, as a square image: the centred square of the
// picture scaled to the size.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace vd {

// None when there is no such file or it does not decode (logged).
std::optional<QImage> loadShowcaseOwnIcon(const QString& path, int size);

}  // namespace vd
