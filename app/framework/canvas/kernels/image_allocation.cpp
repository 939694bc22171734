#include "framework/canvas/kernels/image_allocation.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vd::kernels {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below glibc's largest mmap threshold a freed image's block goes back to the heap, and the next
// image of its size reuses it without a page fault; huge pages pay off only above it, where every
// image is a fresh mapping (and a huge-page fault may wait for the kernel to compact memory).
constexpr std::int64_t kHugePageImageBytes = std::int64_t(32) << 20;

void releaseBuffer(void* buffer) {
    std::free(buffer);
}

}  // namespace

QImage allocateImage(QSize size, QImage::Format format) {
    if (size.isEmpty()) return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel() / 8;
    // Rows padded to four bytes, as QImage lays them out.
    const std::int64_t stride = (std::int64_t(size.width()) * depth + 3) & ~std::int64_t(3);
    const std::int64_t bytes = stride * size.height();
    if (bytes < kHugePageImageBytes || bytes > (std::int64_t(1) << 34)) {
        QImage image(size, format);
        if (image.isNull()) throw std::runtime_error("Canvas: out of memory for an image");
        return image;
    }
    const std::size_t rounded = (std::size_t(bytes) + kHugePage - 1) / kHugePage * kHugePage;
    void* buffer = std::aligned_alloc(kHugePage, rounded);
    if (!buffer) throw std::runtime_error("Canvas: out of memory for an image");
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(buffer, rounded, MADV_HUGEPAGE);
#endif
    QImage image(static_cast<uchar*>(buffer), size.width(), size.height(), qsizetype(stride), format, releaseBuffer,
                 buffer);
    if (image.isNull()) {
        std::free(buffer);
        throw std::runtime_error("Canvas: out of memory for an image");
    }
    return image;
}

}  // namespace vd::kernels
