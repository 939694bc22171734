// The row of large equal tiles that picks what a screen shows (App icon, Picture, Video).
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "services/showcase/timeline/showcase_screen_source.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace vd {

class ProviderContainer;

struct ShowcaseScreenModeTile {
    ShowcaseScreenKind kind = ShowcaseScreenKind::appIcon;
    QString label;
    QString tooltip;
};

// "ShowcaseScreenKind." followed by the value's name.
QString showcaseScreenKindText(ShowcaseScreenKind kind);

class ShowcaseScreenModeTiles : public QWidget {
    Q_OBJECT
  public:
    ShowcaseScreenModeTiles(ProviderContainer& providers, std::vector<ShowcaseScreenModeTile> tiles,
                            ShowcaseScreenKind selected, std::function<void(ShowcaseScreenKind)> onChanged,
                            int height = 64, QWidget* parent = nullptr);
    QWidget* tile(ShowcaseScreenKind kind) const;

  private:
    std::vector<QWidget*> _tiles;
};

}  // namespace vd
