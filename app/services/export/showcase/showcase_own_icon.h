// The picture a Showcase names as its own icon, as a square image: the centred square of the
// picture scaled to the size, decoded at that size and drawn off the UI thread.
#pragma once

#include "framework/async/task.h"

#include <QImage>
#include <QString>

#include <optional>

namespace vd {

// None when there is no such file or it does not decode (logged).
Task<std::optional<QImage>> loadShowcaseOwnIcon(QString path, int size);

}  // namespace vd
