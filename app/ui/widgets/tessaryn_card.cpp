/*
 * Lays out an optional painted header above a padded body that can open and close. A click on the
 * header goes through toggle and a value from outside through setExpanded; both can lead to apply,
 * which shows or hides the body at once or animates its maximum height. The palette callback
 * refreshes the header, the shadow underlay and the masks that keep header and body within the
 * rounded corners.
 */
#include "ui/widgets/tessaryn_card.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/mode_cascade.h"
#include "ui/widgets/shadow_underlay.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

namespace vd {

namespace {

// The painted header row: icon, title, a slot for the trailing control, chevron.
class CardHeader : public QWidget {
  public:
    // The layout holds only the trailing control; icon, title and chevron are painted, so the
    // margins keep their room free. With an icon and a 60 px title the left margin is 14 + 20 + 60
    // + 8 = 102, and with a chevron the right one is 30.
    CardHeader(TessarynCard& card, const TessarynCardOptions& options)
        : QWidget(&card), _card(card), _options(options) {
        auto* row = new QHBoxLayout(this);
        const int left = 14 + (options.headerIcon ? 14 + 6 : 0) + titleWidth() + 8;
        row->setContentsMargins(left, 14, 14 + (options.collapsible ? 12 + 4 : 0), 10);
        row->addStretch(1);
        setMinimumHeight(14 + 10 + 14);
        if (options.collapsible) setCursor(Qt::PointingHandCursor);
    }
    QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }
    void setPalette(const TessarynPalette& palette) {
        _palette = palette;
        update();
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (_options.collapsible && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            _card.toggle();
    }
    // Accepting the press makes Qt send the matching release here. A header that cannot collapse
    // passes the press on to its parent.
    void mousePressEvent(QMouseEvent* event) override {
        if (_options.collapsible)
            event->accept();
        else
            event->ignore();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QColor faint = argbColor(TessarynDesignTokens::faintTextOf(_palette));
        // At the minimum height of 38 this row is 14 high; a taller trailing control makes it
        // grow.
        const QRectF line(14, 14, width() - 28, height() - 24);
        double x = line.left();
        if (_options.headerIcon) {
            paintGlyph(painter, QRectF(x, line.top(), 14, line.height()), *_options.headerIcon, 14, faint);
            x += 14 + 6;
        }
        painter.setFont(titleFont());
        painter.setPen(faint);
        painter.drawText(QRectF(x, line.top(), titleWidth() + 4, line.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                         _options.title.value_or(QString()).toUpper());
        if (_options.collapsible)
            paintGlyph(painter, QRectF(line.right() - 12, line.top(), 12, line.height()),
                       _card.isExpanded() ? glyphs::caretDown : glyphs::caretRight, 12, faint);
    }

  private:
    static QFont titleFont() { return controlFont(10, 600, 1.5); }
    // Measures the upper-case form, the one paintEvent draws, so that the layout margin fits it.
    int titleWidth() const {
        return int(
            std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(_options.title.value_or(QString()).toUpper())));
    }

    TessarynCard& _card;
    const TessarynCardOptions& _options;
    TessarynPalette _palette;
};

}  // namespace

TessarynCard::TessarynCard(ProviderContainer& container, QWidget* body, TessarynCardOptions options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)), _ownExpanded(_options.initiallyExpanded), _body(body) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (_options.title) {
        // The header keeps a reference, so it is given the member: the parameter has been moved
        // from and ends with the constructor.
        _header = new CardHeader(*this, _options);
        column->addWidget(_header);
    }
    _bodyArea = new QWidget(this);
    auto* padding = new QVBoxLayout(_bodyArea);
    padding->setContentsMargins(bodyPadding());
    padding->addWidget(body);
    column->addWidget(_bodyArea, _options.fillHeight ? 1 : 0);
    if (!_options.fillHeight) column->addStretch(0);
    _sizeAnimation.setDuration(animationMs);
    _sizeAnimation.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&_sizeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _bodyArea->setMaximumHeight(value.toInt()); });
    connect(&_sizeAnimation, &QVariantAnimation::finished, this, [this] {
        // Once open, the cap is lifted so that the body can grow with its content. After an
        // animated close it stays at 0, and that alone hides the body, as apply leaves the widget
        // visible.
        if (isExpanded()) _bodyArea->setMaximumHeight(QWIDGETSIZE_MAX);
    });
    // The card's own shadow lies beneath it, outside its box, and never takes the pointer.
    _shadow = new ShadowUnderlay(this, {}, 0);
    if (_header) _header->installEventFilter(this);
    _bodyArea->installEventFilter(this);
    // The callback uses the underlay and the body without a null test, so both are created before
    // this call.
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        if (_header) static_cast<CardHeader*>(_header)->setPalette(palette);
        const BoxDecoration shown = decoration();
        _shadow->setShadows(shown.shadows);
        _shadow->setRadius(shown.borderRadius);
        updateClip();
        update();
    });
    joinModeCascade(this, [this](const ModeCascade::Presentation& presentation) {
        _shadow->setPresentation(presentation.opacity, 1.0, {}, QPointF(0, presentation.dy));
    });
    apply(false);
}

BoxDecoration TessarynCard::decoration() const {
    return _options.decoration.value_or(TessarynDesignTokens::cardDecorationOf(_palette));
}

void TessarynCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateClip();
}

// Only observes; the event still reaches its target. A part can move or resize while the card
// keeps its size, and its mask must follow.
bool TessarynCard::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == _bodyArea || watched == _header) &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        updateClip();
    return QWidget::eventFilter(watched, event);
}

// The outline is in card coordinates but a mask in those of its own widget, hence the shift by the
// part's position. For a body at y = 38 the outline moves up by 38, so small top corners fall
// outside it and only the bottom ones are cut.
void TessarynCard::updateClip() {
    const double radius = decoration().borderRadius;
    const QPolygon outline = roundedBox(QRectF(rect()), radius).toFillPolygon().toPolygon();
    for (QWidget* part : {_header, _bodyArea}) {
        if (!part) continue;
        // Without clearing, the mask of an earlier rounded decoration would stay.
        if (radius <= 0)
            part->clearMask();
        else
            part->setMask(QRegion(outline.translated(-part->pos())));
    }
}

QMargins TessarynCard::bodyPadding() const {
    // Under a title the top padding is 0, as the header already leaves 10 px below its row.
    if (_options.bodyPadding) return *_options.bodyPadding;
    return {14, _options.title ? 0 : 14, 14, 14};
}

// The previous control is deleted once control returns to the event loop, so do not pass the
// current one again. Null just removes it. Without a header the new control is remembered but not
// placed.
void TessarynCard::setTrailing(QWidget* trailing) {
    if (_trailing) _trailing->deleteLater();
    _trailing = trailing;
    if (_header && trailing) static_cast<CardHeader*>(_header)->row()->addWidget(trailing);
}

// Applying only a real change keeps a repeated value from restarting a running animation.
void TessarynCard::setExpanded(std::optional<bool> expanded) {
    const bool before = isExpanded();
    _options.expanded = expanded;
    if (isExpanded() != before) apply(true);
}

// The callback runs before the card's own state changes, so isExpanded still gives the old value
// inside it unless the callback itself calls setExpanded.
void TessarynCard::toggle() {
    const bool next = !isExpanded();
    if (_options.onExpandedChanged) _options.onExpandedChanged(next);
    if (_options.expanded) return;  // a controlled card waits for the screen
    _ownExpanded = next;
    apply(true);
}

void TessarynCard::apply(bool animate) {
    const bool expanded = isExpanded();
    if (_header) _header->update();
    if (_options.fillHeight || !animate) {
        // Stopped first, or a running animation would go on to lower the maximum height set below.
        _sizeAnimation.stop();
        _bodyArea->setVisible(expanded);
        _bodyArea->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // The target comes from the layout's hint, since the current height may be 0 or half way.
    const int full = _bodyArea->layout()->sizeHint().height();
    // Starting from the height now shown lets a reversal continue smoothly: closed again at 80 of
    // 200, the body runs from 80 to 0.
    const int from = _bodyArea->isVisible() ? _bodyArea->height() : 0;
    _bodyArea->setVisible(true);
    _sizeAnimation.stop();
    _sizeAnimation.setStartValue(from);
    _sizeAnimation.setEndValue(expanded ? full : 0);
    _sizeAnimation.start();
}

void TessarynCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration shown = decoration();
    shown.shadows.clear();  // painted beneath the card by its underlay
    paintBoxDecoration(painter, QRectF(rect()), shown);
}

}  // namespace vd
