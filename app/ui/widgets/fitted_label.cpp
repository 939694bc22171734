/*
 * Holds a text and the result of fitting it to the widget's current size, and paints that stored
 * result. Construction, a new text and each resize go through refit, which also keeps the tooltip
 * in step with whether the text is cut.
 */
#include "ui/widgets/fitted_label.h"

#include "ui/widgets/tessaryn_tooltip.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vd {

FittedLabel::FittedLabel(ProviderContainer& container, QString text, QFont font, TextFit fit, Qt::Alignment alignment,
                         QWidget* parent)
    : QWidget(parent),
      _container(container),
      _text(std::move(text)),
      _font(std::move(font)),
      _fit(fit),
      _alignment(alignment),
      _color(Qt::white) {
    // The ignored width lets the layout make the label narrower than its text, which refit then
    // deals with; the height stays at the hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    refit();
}

void FittedLabel::setText(QString text) {
    if (text == _text) return;
    _text = std::move(text);
    // The width hint follows the text, but the layout may leave the size as it is and send no
    // resize, so refit is called here too.
    updateGeometry();
    refit();
}

void FittedLabel::setColor(const QColor& color) {
    _color = color;
    update();
}

QSize FittedLabel::sizeHint() const {
    const QFontMetricsF metrics(_font);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(_text))),
            static_cast<int>(std::ceil(metrics.height() * std::max(1, _fit.maxLines)))};
}

QSize FittedLabel::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void FittedLabel::resizeEvent(QResizeEvent*) {
    refit();
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(_color);
    paintFittedText(painter, QRectF(rect()), _fitted, _alignment);
}

void FittedLabel::refit() {
    _fitted = fitText(_text, _font, size(), _fit);
    if (!_fitted.cut) {
        // The tooltip exists only while the text is cut. The pointer must be cleared with it,
        // since the next refit tests it.
        delete _tooltip;
        _tooltip = nullptr;
    } else if (_tooltip) {
        _tooltip->setMessage(_text);
    } else {
        _tooltip = new TessarynTooltip(this, _container, _text, std::nullopt, TooltipPlacement::bottom);
    }
    update();
}

}  // namespace vd
