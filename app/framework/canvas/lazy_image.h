// An image made on its first ask, once, by whichever thread asks first; later asks, on any
// thread, wait for it and share it. A backdrop that a recording leaves to its playback is one:
// every pass that reads it rasters it at most once between them.
#pragma once

#include "framework/threads/mutex.h"

#include <QImage>

#include <functional>
#include <optional>

namespace vd {

class LazyImage {
  public:
    explicit LazyImage(std::function<QImage()> make);

    // Makes the image unless it is made; a make that throws leaves it to the next ask.
    QImage get() const;

  private:
    std::function<QImage()> _make;
    mutable Mutex _mutex;
    mutable std::optional<QImage> _image GUARDED_BY(_mutex);
};

}  // namespace vd
