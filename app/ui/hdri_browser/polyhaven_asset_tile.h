// One HDRI of the listing: its thumbnail with softened corners and its name under it. While it
// installs it is dimmed with a spinner; while another installs it is faded and takes no taps.
#pragma once

#include "services/polyhaven/model/polyhaven_asset.h"
#include "ui/widgets/tessaryn_pressable.h"

#include <QPixmap>

namespace vd {

class PolyHavenAssetTile : public TessarynPressable {
    Q_OBJECT
  public:
    static constexpr double kAspect = 1.7;

    PolyHavenAssetTile(ProviderContainer& container, PolyHavenAsset asset, bool busy, bool disabled,
                       std::function<void()> onInstall, QWidget* parent = nullptr);
    const PolyHavenAsset& asset() const { return _asset; }
    bool isDisabled() const { return _disabled; }
    bool hasPicture() const { return !_picture.isNull(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PolyHavenAsset _asset;
    bool _disabled;
    QPixmap _picture;
};

}  // namespace vd
