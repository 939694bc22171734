// A floating pill of grouped controls over glass, with thin dividers between the groups.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QWidget>

#include <vector>

namespace vd {

class ProviderContainer;
class TessarynGlassFill;

class TessarynContextToolbar : public QWidget {
    Q_OBJECT
  public:
    // Room around the pill for its shadow.
    static constexpr int shadowMargin = 24;

    TessarynContextToolbar(ProviderContainer& container, std::vector<std::vector<QWidget*>> groups,
                           QWidget* parent = nullptr);
    int dividerCount() const { return _dividers; }
    QRect pillRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    TessarynPalette _palette;
    TessarynGlassFill* _glass;
    int _dividers = 0;
};

}  // namespace vd
