// Allocation of large offscreen images.
#pragma once

#include <QImage>
#include <QSize>

namespace vd::kernels {

// An uninitialised image; throws std::runtime_error when it cannot be allocated. Large
// images are backed by huge pages where the system offers them: a fresh 64 MiB layer would
// otherwise take some sixteen thousand page faults on first touch.
QImage allocateImage(QSize size, QImage::Format format);

}  // namespace vd::kernels
