// Allocation of large offscreen images.
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

namespace vd::kernels {

// Largest image the canvas makes (layers, masks, filter results, pictures): 16384 x 16384
// pixels, far above any image the application draws, far below what would overflow a 32-bit
// QImage stride.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 28;

// An uninitialised image; throws std::runtime_error when it cannot be allocated. Images of
// 32 MiB and more are backed by huge pages where the system offers them: a fresh 64 MiB layer would
// otherwise take some sixteen thousand page faults on first touch.
QImage allocateImage(QSize size, QImage::Format format);

}  // namespace vd::kernels
