/*
 * Keeps the full text beside the shortened one the label shows, and shortens again from the full
 * text whenever the text, width or font changes.
 */
#include "ui/widgets/elided_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace vd {

ElidedLabel::ElidedLabel(QString text, QWidget* parent) : QLabel(parent) {
    // Ignoring the text's width, together with a minimum width of 0, lets a layout squeeze the
    // label.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(std::move(text));
}

void ElidedLabel::setFullText(const QString& text) {
    _full = text;
    elide();
}

QSize ElidedLabel::minimumSizeHint() const {
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) elide();
}

void ElidedLabel::elide() {
    const QString shown = QFontMetrics(font()).elidedText(_full, Qt::ElideRight, contentsRect().width());
    if (shown != text()) setText(shown);
    // The tooltip appears only while text is cut off.
    setToolTip(shown == _full ? QString() : _full);
}

}  // namespace vd
