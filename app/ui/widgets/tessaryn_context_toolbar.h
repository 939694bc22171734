// A floating pill of grouped controls over glass, with thin dividers between the groups.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QWidget>

#include <vector>

namespace vd {

class ProviderContainer;
class ShadowUnderlay;
class TessarynGlassFill;

class TessarynContextToolbar : public QWidget {
    Q_OBJECT
  public:
    TessarynContextToolbar(ProviderContainer& container, std::vector<std::vector<QWidget*>> groups,
                           QWidget* parent = nullptr);
    int dividerCount() const { return _dividers; }
    // The toolbar covers only its pill; the shadow lies beneath, letting presses through.
    QRect pillRect() const { return rect(); }
    ShadowUnderlay* shadow() const { return _shadow; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    TessarynPalette _palette;
    TessarynGlassFill* _glass;
    ShadowUnderlay* _shadow;
    int _dividers = 0;
};

}  // namespace vd
