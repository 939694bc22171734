/*
 * Lays groups of caller-supplied controls into one row over a glass fill and outlines the whole as
 * a pill. The constructor builds the row once; its palette subscription then recolours glass,
 * shadow, dividers and text in one callback. Painting is split: a child widget fills the pill,
 * while the toolbar itself draws just the border.
 */
#include "ui/widgets/tessaryn_context_toolbar.h"

#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/shadow_underlay.h"
#include "ui/widgets/tessaryn_glass_fill.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vd {

namespace {

class ToolbarDivider : public QWidget {
  public:
    // The width is the 1 px line plus 8 px of space on both sides, 17 in all; the x of 8 in
    // paintEvent relies on it.
    explicit ToolbarDivider(QWidget* parent) : QWidget(parent) { setFixedSize(1 + 2 * 8, 22); }
    void setColor(uint32_t color) {
        _color = color;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(8, 0, 1, 22), argbColor(_color));
    }

  private:
    uint32_t _color = 0;
};

}  // namespace

TessarynContextToolbar::TessarynContextToolbar(ProviderContainer& container, std::vector<std::vector<QWidget*>> groups,
                                               QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    _glass = new TessarynGlassFill(9, 10, true, this);
    auto* row = new QHBoxLayout(this);
    _shadow = new ShadowUnderlay(this, {}, 10);
    // 1 px of border, then 4 px of padding.
    row->setContentsMargins(1 + 4, 1, 1 + 4, 1);
    row->setSpacing(0);
    std::vector<ToolbarDivider*> dividers;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // The index alone decides, so three groups give two dividers, and an empty group still
        // brings its own.
        if (g > 0) {
            auto* divider = new ToolbarDivider(this);
            dividers.push_back(divider);
            row->addWidget(divider, 0, Qt::AlignVCenter);
        }
        for (std::size_t i = 0; i < groups[g].size(); ++i) {
            if (i > 0) row->addSpacing(4);
            row->addWidget(groups[g][i], 0, Qt::AlignVCenter);
        }
    }
    _dividers = int(dividers.size());
    setMinimumHeight(40);
    setFont(controlFont(12, 500));
    watchProvider(*this, container, tessarynPaletteProvider, [this, dividers](const TessarynPalette& palette) {
        _palette = palette;
        _glass->setPalette(palette);
        _shadow->setShadows({palette.isDark() ? BoxShadow{0x59000000u, QPointF(0, 8), 24, 0}
                                              : BoxShadow{0x1F000000u, QPointF(0, 4), 16, 0}});
        for (ToolbarDivider* divider : dividers) divider->setColor(withOpacity(palette.textFaint, 0.4));
        QPalette text = QWidget::palette();
        text.setColor(QPalette::WindowText, argbColor(palette.textPrimary));
        setPalette(text);
        update();
    });
}

void TessarynContextToolbar::resizeEvent(QResizeEvent*) {
    // The 1 px inset leaves the border uncovered: a 200 x 40 toolbar gets 198 x 38 of glass at (1,
    // 1).
    _glass->setGeometry(pillRect().adjusted(1, 1, -1, -1));
    // The controls are siblings of the glass, so it must stay at the bottom of the stack.
    _glass->lower();
}

void TessarynContextToolbar::paintEvent(QPaintEvent*) {
    // Keeps the outline out of the picture while a backdrop is being grabbed.
    if (BackdropBlur::isGrabbing()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration decoration;
    decoration.borderColor = withOpacity(_palette.textFaint, 0.5);
    decoration.borderRadius = 10;
    paintBoxDecoration(painter, QRectF(pillRect()), decoration);
}

}  // namespace vd
