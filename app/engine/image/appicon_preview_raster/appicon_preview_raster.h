// The AppIcon studio's last preview raster: the picture, the size and scale it was rendered at, and
// the state it shows. Nothing in this program renders into it yet; the disposer empties it.
// UI thread only.
#pragma once

#include <QImage>
#include <QSize>
#include <QVariant>

#include <optional>

namespace vd {

struct AppIconPreview {
    QImage image{};
    QSize size{};
    double scale = 1;
    QVariant state{};
};

class AppIconPreviewRaster {
  public:
    static AppIconPreviewRaster& instance();

    const std::optional<AppIconPreview>& current() const { return _preview; }
    void store(AppIconPreview preview) { _preview = std::move(preview); }
    // Forgets the preview without telling anyone.
    void clear() { _preview.reset(); }

  private:
    std::optional<AppIconPreview> _preview;
};

}  // namespace vd
