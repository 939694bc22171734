#include "ui/widgets/tessaryn_notice_card.h"

#include "core/l10n/localized.h"
#include "core/theme/tessaryn_light_fx.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/tessaryn_brand_text.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace vd {

namespace {

class KindBadge : public QWidget {
  public:
    explicit KindBadge(QWidget* parent) : QWidget(parent) { setFixedSize(28, 28); }
    void setStyle(NoticeKindStyle style) {
        _style = style;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(withOpacity(_style.color, 0.18)));
        painter.drawEllipse(QRectF(rect()));
        paintGlyph(painter, QRectF(rect()), _style.glyph, 18, argbColor(_style.color));
    }

  private:
    NoticeKindStyle _style{0, glyphs::info};
};

}  // namespace

NoticeKindStyle noticeKindStyle(const TessarynPalette& palette, NoticeKind kind) {
    switch (kind) {
        case NoticeKind::info:
            return {palette.blue, glyphs::info};
        case NoticeKind::success:
            return {palette.green, glyphs::checkCircle};
        case NoticeKind::warning:
            return {palette.yellow, glyphs::warning};
        case NoticeKind::error:
            return {palette.red, glyphs::warningCircle};
    }
    return {palette.blue, glyphs::info};
}

// ---- action button

NoticeTextButton::NoticeTextButton(ProviderContainer& container, QString label, std::function<void()> onTap,
                                   QWidget* parent)
    : TessarynPressable(container, std::move(onTap), parent),
      _label(std::move(label)),
      _fill(this, TessarynLightFx::accentFillOf(palette(), false, false)) {
    setAccessibleName(_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void NoticeTextButton::stateChanged() {
    _fill.setTarget(TessarynLightFx::accentFillOf(palette(), hot(), down()), fadeMs());
}

QSize NoticeTextButton::sizeHint() const {
    const QFontMetricsF metrics(controlFont(13, 600));
    return {int(std::ceil(metrics.horizontalAdvance(_label) + 20)), int(std::ceil(metrics.height() + 12))};
}

void NoticeTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(_fill.shown()));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    painter.setFont(controlFont(13, 600));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(rect()).adjusted(10, 0, -10, 0), Qt::AlignCenter | Qt::TextSingleLine, _label);
}

// ---- close button

NoticeCloseButton::NoticeCloseButton(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap)) {
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(localized(QStringLiteral("Close")));
}

void NoticeCloseButton::setColor(uint32_t color) {
    _color = color;
    update();
}

void NoticeCloseButton::setShown(bool shown) {
    if (_shown == shown) return;
    _shown = shown;
    update();
}

void NoticeCloseButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void NoticeCloseButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) {
        const auto onTap = _onTap;
        onTap();
    }
}

void NoticeCloseButton::paintEvent(QPaintEvent*) {
    if (!_shown) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGlyph(painter, QRectF(rect()), glyphs::close, 14, argbColor(_color));
}

// ---- card

TessarynNoticeCard::TessarynNoticeCard(ProviderContainer& container, TessarynNoticeController& controller,
                                       TessarynNotice notice, QWidget* parent)
    : QWidget(parent), _container(container), _controller(controller), _notice(std::move(notice)) {
    setObjectName(cardKey(_notice.id));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(0);
    _badge = new KindBadge(this);
    row->addWidget(_badge, 0, Qt::AlignVCenter);
    row->addSpacing(12);
    _message = new TessarynBrandText(_notice.message, {}, this);
    _message->setMaxLines(3);
    _message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QSizePolicy policy = _message->sizePolicy();
    policy.setHeightForWidth(true);
    _message->setSizePolicy(policy);
    row->addWidget(_message, 1);
    row->addSpacing(4);
    const int id = _notice.id;
    _close = new NoticeCloseButton([&controller, id] { controller.close(id); }, this);
    row->addWidget(_close, 0, Qt::AlignVCenter);
    rebuildAction();
}

void TessarynNoticeCard::rebuildAction() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    if (_action) {
        row->removeWidget(_action);
        delete _action;
        _action = nullptr;
        // The gap before the action goes with it.
        delete row->takeAt(row->indexOf(_message) + 1);
    }
    if (_notice.action) {
        const int id = _notice.id;
        TessarynNoticeController* controller = &_controller;
        _action = new NoticeTextButton(
            _container, _notice.action->label, [controller, id] { controller->runAction(id); }, this);
        const int at = row->indexOf(_message) + 1;
        row->insertSpacing(at, 8);
        row->insertWidget(at + 1, _action, 0, Qt::AlignVCenter);
    }
    refreshClose();
}

void TessarynNoticeCard::setNotice(TessarynNotice notice) {
    const bool actionChanged = notice.action.has_value() != _notice.action.has_value() ||
                               (notice.action && notice.action->label != _notice.action->label);
    const bool progressChanged = notice.progress != _notice.progress;
    _notice = std::move(notice);
    _message->setText(_notice.message);
    if (progressChanged) update();
    // A refresh may bring another action: its callback must be the one that runs.
    if (actionChanged || _notice.action) rebuildAction();
    updateGeometry();
}

void TessarynNoticeCard::setPalette(const TessarynPalette& palette) {
    _palette = palette;
    ThemeTextStyle style;
    style.color = palette.textPrimary;
    style.fontSize = 13;
    style.fontWeight = 500;
    _message->setTextStyle(style);
    static_cast<KindBadge*>(_badge)->setStyle(noticeKindStyle(palette, _notice.kind));
    _close->setColor(palette.textMuted);
    update();
}

void TessarynNoticeCard::refreshClose() {
    _close->setShown(_hovered || _notice.action.has_value());
}

void TessarynNoticeCard::enterEvent(QEnterEvent* event) {
    _hovered = true;
    refreshClose();
    QWidget::enterEvent(event);
}

void TessarynNoticeCard::leaveEvent(QEvent* event) {
    _hovered = false;
    refreshClose();
    QWidget::leaveEvent(event);
}

void TessarynNoticeCard::paintEvent(QPaintEvent*) {
    if (BackdropBlur::isGrabbing()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    painter.save();
    painter.setClipPath(roundedBox(box, radius));
    _backdrop.paint(painter, *this, rect(), 20, hashValue(_palette));
    painter.restore();
    BoxDecoration decoration;
    decoration.color = withOpacity(_palette.surface, 0.92);
    decoration.borderColor = withOpacity(_palette.textFaint, 0.5);
    decoration.borderRadius = radius;
    paintBoxDecoration(painter, box, decoration);
    if (_notice.progress) paintProgress(painter, box, *_notice.progress);
}

void TessarynNoticeCard::paintProgress(QPainter& painter, const QRectF& box, double fraction) const {
    // A thin track along the foot of the card, inside its rounded corners.
    const QRectF track(box.left() + radius, box.bottom() - 7, box.width() - 2 * radius, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(withOpacity(_palette.textFaint, 0.35)));
    painter.drawRoundedRect(track, 1.5, 1.5);
    painter.setBrush(argbColor(_palette.blue));
    painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * fraction, track.height())), 1.5, 1.5);
}

}  // namespace vd
