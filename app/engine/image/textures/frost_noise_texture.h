// One 256 x 256 picture of random values shared by every effect that needs noise: red and green
// random bytes from a generator seeded with 1337 (the same picture on every start), blue 0,
// alpha 255. Built once, off the UI thread; painters draw without noise until it lands.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"

#include <QImage>

#include <coroutine>
#include <memory>
#include <vector>

namespace vd {

class FrostNoiseTexture : public ChangeNotifier {
  public:
    static constexpr int kSide = 256;

    static FrostNoiseTexture& instance();

    // The picture once built, else null. UI thread.
    std::shared_ptr<const QImage> image() const { return _image; }
    // Builds the picture the first time; callers while it builds share that build.
    Task<std::shared_ptr<const QImage>> ensure();
    // Starts the build ahead of the first painter (once).
    void warm();

    // The picture's pixels, the same on every call.
    static QImage build();

  private:
    class BuildAwaiter;
    void land(std::shared_ptr<const QImage> image);
    std::shared_ptr<const QImage> _image;
    bool _building = false;
    std::vector<std::coroutine_handle<>> _waiters;
};

}  // namespace vd
