#include "engine/image/textures/frost_noise_texture.h"

#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"

#include <random>

namespace vd {

class FrostNoiseTexture::BuildAwaiter {
  public:
    explicit BuildAwaiter(FrostNoiseTexture& texture) : _texture(texture) {}
    bool await_ready() const noexcept { return _texture._image != nullptr; }
    void await_suspend(std::coroutine_handle<> awaiting) { _texture._waiters.push_back(awaiting); }
    std::shared_ptr<const QImage> await_resume() const { return _texture._image; }

  private:
    FrostNoiseTexture& _texture;
};

FrostNoiseTexture& FrostNoiseTexture::instance() {
    static FrostNoiseTexture texture;
    return texture;
}

QImage FrostNoiseTexture::build() {
    QImage image(kSide, kSide, QImage::Format_RGBA8888);
    // A fixed generator and seed: the texture must not change from one start to the next.
    std::mt19937 random(1337);
    for (int y = 0; y < kSide; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < kSide; ++x) {
            row[x * 4] = static_cast<uchar>(random() & 0xFF);
            row[x * 4 + 1] = static_cast<uchar>(random() & 0xFF);
            row[x * 4 + 2] = 0;
            row[x * 4 + 3] = 255;
        }
    }
    return image;
}

Task<std::shared_ptr<const QImage>> FrostNoiseTexture::ensure() {
    if (_image) co_return _image;
    warm();
    co_return co_await BuildAwaiter(*this);
}

// The picture comes back in a posted call rather than to a waiting coroutine: a build still
// running when the application ends leaves nothing waiting behind it.
void FrostNoiseTexture::warm() {
    if (_image || _building) return;
    _building = true;
    WorkerPool::shared().post([this, postBack = postBackToCurrentThread()] {
        auto image = std::make_shared<const QImage>(build());
        postBack([this, image = std::move(image)] { land(image); });
    });
}

void FrostNoiseTexture::land(std::shared_ptr<const QImage> image) {
    _image = std::move(image);
    _building = false;
    const std::vector<std::coroutine_handle<>> waiters = std::move(_waiters);
    for (const std::coroutine_handle<> waiter : waiters) waiter.resume();
    notifyListeners();
}

}  // namespace vd
