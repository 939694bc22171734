// The region blur over the live picture, with the export's parameters and mask, so the viewport
// shows the blurred frame while the user edits the region. A strong blur is made from a shrunk
// copy, which looks the same and fits in the time of a live frame.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/timeline/showcase_blur_key.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

namespace vd {

// The picture with the region blur of `key` at its own size; the picture itself without a key
// or with a strength of 0.
QImage showcaseRegionBlurImage(const QImage& image, const std::optional<ShowcaseBlurKey>& key);

// Keeps the last blurred picture and makes the next on a thread of its own, so a paint never
// waits for the blur: it shows the newest blurred picture made so far (the picture itself before the
// first), and onReady hears when a newer one has landed. Repaints without a new frame or a new key
// cost nothing. UI thread.
class ShowcaseRegionBlurView {
  public:
    explicit ShowcaseRegionBlurView(std::function<void()> onReady = {});
    ~ShowcaseRegionBlurView();
    ShowcaseRegionBlurView(const ShowcaseRegionBlurView&) = delete;
    ShowcaseRegionBlurView& operator=(const ShowcaseRegionBlurView&) = delete;

    QImage blurred(const QImage& image, const std::optional<ShowcaseBlurKey>& key);

  private:
    Task<void> blurNewest();

    std::function<void()> _onReady;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // The newest picture and key asked for, and the last blurred picture made, with what it was made of.
    QImage _wanted;
    std::optional<ShowcaseBlurKey> _wantedKey;
    QImage _result;
    qint64 _resultSource = 0;
    std::optional<ShowcaseBlurKey> _resultKey;
    bool _blurring = false;
};

}  // namespace vd
