// Equal segments with centred labels, the current one filled with the strong border colour:
// the picker's Solid/Gradient tabs and the gradient editor's type selector.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace vd {

class ProviderContainer;

struct SegmentTabsStyle {
    int height = 26;
    bool barFill = false;  // the card background behind all segments
    double margin = 0;     // around each segment inside its share
    int selectedWeight = 500;
    int idleWeight = 500;
};

class SegmentTabs : public QWidget {
    Q_OBJECT
  public:
    SegmentTabs(ProviderContainer& container, QStringList labels, int selected, SegmentTabsStyle style,
                std::function<void(int)> onSelect, QWidget* parent = nullptr);
    void setSelected(int selected);
    int selected() const { return _selected; }
    QRectF segmentRect(int index) const;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList _labels;
    int _selected;
    SegmentTabsStyle _style;
    std::function<void(int)> _onSelect;
    TessarynPalette _palette;
};

}  // namespace vd
