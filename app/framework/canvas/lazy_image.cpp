/*
 * Calls the stored maker under the mutex and keeps its result for later calls.
 */
#include "framework/canvas/lazy_image.h"

namespace vd {

LazyImage::LazyImage(std::function<QImage()> make) : _make(std::move(make)) {}

QImage LazyImage::get() const {
    const MutexLock lock(_mutex);
    if (!_image) _image = _make();
    return *_image;
}

}  // namespace vd
