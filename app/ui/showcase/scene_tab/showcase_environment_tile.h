// The environment tile of the Environment card: a picture of the environment (its online
// thumbnail, else a gradient of its key colour), its name, and a tap that opens the library.
// While a picked environment is prepared it shows "Preparing..." and takes no taps.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace vd {

class BusySpinner;
class ProviderContainer;

// True while an environment picked in the library is being prepared; one flag for the inspector.
class ShowcaseEnvironmentPreparingNotifier : public Notifier<bool> {
  public:
    bool build(Ref&) override { return false; }
    void set(bool value) { setState(value); }
};
extern const NotifierProvider<ShowcaseEnvironmentPreparingNotifier> showcaseEnvironmentPreparingProvider;

class ShowcaseEnvironmentTile : public QWidget {
    Q_OBJECT
  public:
    // thumbnailUrl: an https address of the environment's picture, or none.
    ShowcaseEnvironmentTile(ProviderContainer& providers, QString name, uint32_t keyColor,
                            std::optional<QString> thumbnailUrl, std::function<void()> onTap,
                            QWidget* parent = nullptr);

    bool busy() const { return _busy; }
    const QString& name() const { return _name; }
    bool showsThumbnail() const { return !_thumbnail.isNull(); }
    QSize sizeHint() const override { return {240, 56}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setBusy(bool busy);

    QString _name;
    uint32_t _keyColor;
    std::function<void()> _onTap;
    bool _busy = false;
    QPixmap _thumbnail;
    TessarynPalette _palette;
    BusySpinner* _spinner = nullptr;
};

}  // namespace vd
