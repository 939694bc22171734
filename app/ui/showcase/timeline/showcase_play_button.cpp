/*
 * Draws the play/pause button and keeps its size, tooltip and colours in step with the playing
 * flag. The owner reports playback through setPlaying(); a press only runs the callback given to
 * the constructor and does not change the flag itself. Hover changes arrive in stateChanged(),
 * which gives two fades new targets, and paintEvent() draws whatever values the fades show at that
 * moment.
 */
#include "ui/showcase/timeline/showcase_play_button.h"

#include "core/l10n/localized.h"
#include "core/theme/tessaryn_light_fx.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vd {
namespace {

constexpr double kPadding = 10;
constexpr double kGlyph = 10;
constexpr double kGap = 7;

// Measuring in sizeHint() and drawing in paintEvent() both use this font, so the reserved width
// matches the drawn text.
QFont labelFont() {
    return controlFont(12, 500);
}

// A right-pointing triangle while paused, two bars while playing.
void paintTransportGlyph(QPainter& painter, const QRectF& box, bool playing, const QColor& colour) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (playing) {
        // For the 10 px glyph each bar is 3.4 px wide, which leaves 3.2 px between them.
        const double bar = box.width() * 0.34;
        painter.drawRoundedRect(QRectF(box.left(), box.top(), bar, box.height()), 1, 1);
        painter.drawRoundedRect(QRectF(box.right() - bar, box.top(), bar, box.height()), 1, 1);
    } else {
        QPainterPath triangle;
        triangle.moveTo(box.topLeft());
        triangle.lineTo(box.right(), box.center().y());
        triangle.lineTo(box.bottomLeft());
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
    painter.restore();
}

}  // namespace

ShowcasePlayButton::ShowcasePlayButton(ProviderContainer& container, std::function<void()> onPressed, QWidget* parent)
    : TessarynPressable(container, std::move(onPressed), parent),
      _tooltip(new TessarynTooltip(this, container, label(), QStringLiteral("Space"), TooltipPlacement::bottom)),
      _background(this, backgroundOf()),
      _ink(this, inkOf()) {
    setObjectName(QStringLiteral("showcase-play"));
    setAccessibleName(label());
    setTracksPress(false);
    setFixedHeight(32);
}

void ShowcasePlayButton::setPlaying(bool playing) {
    // The timeline view calls this on each transport update, so an unchanged state must return
    // before the tooltip and layout work.
    if (playing == _playing) return;
    _playing = playing;
    _tooltip->setMessage(label(), QStringLiteral("Space"));
    setAccessibleName(label());
    updateGeometry();
    update();
}

QString ShowcasePlayButton::label() const {
    return _playing ? localized("Pause") : localized("Play");
}

QSize ShowcasePlayButton::sizeHint() const {
    // As wide as the longer label, so the bar does not shift when playback starts.
    const QFontMetricsF metrics(labelFont());
    // With a longer label of 30.2 px the sum is 20 + 10 + 7 + 30.2 = 67.2, rounded up to 68 so the
    // text is not squeezed.
    const double text =
        std::max(metrics.horizontalAdvance(localized("Play")), metrics.horizontalAdvance(localized("Pause")));
    return {static_cast<int>(std::ceil(2 * kPadding + kGlyph + kGap + text)), 32};
}

BoxDecoration ShowcasePlayButton::backgroundOf() const {
    BoxDecoration decoration =
        TessarynLightFx::emissiveOf(palette(), hot() ? std::optional<GlowLevel>(GlowLevel::hover) : std::nullopt, 8);
    decoration.shadows.clear();
    return decoration;
}

uint32_t ShowcasePlayButton::inkOf() const {
    return hot() ? palette().textPrimary : palette().textSecondary;
}

void ShowcasePlayButton::stateChanged() {
    // One duration for both fades keeps the fill and the ink moving together.
    const int ms = fadeMs();
    _background.setTarget(backgroundOf(), ms);
    _ink.setTarget(inkOf(), ms);
}

void ShowcasePlayButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the box's edge on pixel centres, so a thin antialiased outline
    // stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintBoxDecoration(painter, box, _background.shown());
    const QColor ink = argbColor(_ink.shown());
    const QFontMetricsF metrics(labelFont());
    const QString text = label();
    // The label shown now is measured here, not the longer one, so glyph and text are centred as a
    // pair within the fixed width.
    const double content = kGlyph + kGap + metrics.horizontalAdvance(text);
    const double left = std::round(box.center().x() - content / 2);
    paintTransportGlyph(painter, QRectF(left, box.center().y() - kGlyph / 2, kGlyph, kGlyph), _playing, ink);
    painter.setFont(labelFont());
    painter.setPen(ink);
    painter.drawText(QRectF(left + kGlyph + kGap, box.top(), box.right() - left - kGlyph - kGap, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace vd
