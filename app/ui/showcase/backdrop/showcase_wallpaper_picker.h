// The wallpaper behind the icons of the App icon home screen: the picker row of the screen
// source card (default wallpaper, preset strip, curated photos, more) and the floating panel
// behind its more tile. Each choice is one undo step "Wallpaper".
#pragma once

#include "ui/showcase/backdrop/showcase_library_grid.h"
#include "ui/showcase/backdrop/showcase_picker_panel_body.h"

#include <QString>
#include <QWidget>

namespace vd {

class ProviderContainer;

inline constexpr const char* kShowcaseWallpaperQueryKey = "tessaryn_showcase_wallpaper_query";

class ShowcaseWallpaperPicker : public QWidget {
    Q_OBJECT
  public:
    explicit ShowcaseWallpaperPicker(ProviderContainer& container, QWidget* parent = nullptr);
    // The grid while there is a Showcase, else none.
    ShowcaseLibraryGrid* grid() const { return _grid; }

  private:
    void rebuild(const std::optional<ShowcaseSettings>& settings);
    void commit(std::function<ShowcaseTimeline(const ShowcaseTimeline&)> update);

    ProviderContainer& _container;
    ShowcaseLibraryGrid* _grid = nullptr;
};

class ShowcaseWallpaperPanel {
  public:
    static inline const QString id = QStringLiteral("showcase-wallpaper");
    static ShowcasePickerPanelBody* show(QWidget* context, ProviderContainer& container);
    static void close();
    static ShowcasePickerPanelOptions options();
};

}  // namespace vd
