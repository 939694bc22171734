/*
 * Shows the progress of an export as a small widget over its parent and lets the user cancel a
 * running video. Export state arrives through a provider watch in the constructor and goes to
 * apply, which sets the text, the cancel handler and the bar, then sizes and places the pill. A
 * palette change ends in the same apply, and a resize of the parent only places the pill again.
 * Cancelling runs the other way, from the button through cancel to the export notifier, whose new
 * state then comes back through the watch.
 */
#include "ui/showcase/export_panel/showcase_export_pill.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_colors.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/busy_spinner.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_context_toolbar.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// Serves both as the label's maximum width and as the width its text is elided to, so change it
// here and not at one of the two uses.
constexpr int kMessageWidth = 240;

}  // namespace

ShowcaseExportBar::ShowcaseExportBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("showcase-export-bar"));
    setFixedHeight(3);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Repaints only when something differs: setting the same 0.5, track and gradient twice schedules
// one repaint and answers false the second time.
bool ShowcaseExportBar::setLook(double fraction, QColor track, LinearGradientStyle fill) {
    // Has to be worked out before the assignments below, which overwrite the old look and move
    // from the new fill.
    const bool changed = std::isnan(fraction) || std::isnan(_fraction) || fraction != _fraction || track != _track ||
                         fill.colors != _fill.colors || fill.stops != _fill.stops || fill.begin != _fill.begin ||
                         fill.end != _fill.end;
    _fraction = fraction;
    _track = track;
    _fill = std::move(fill);
    if (changed) update();
    return changed;
}

// Works from its arguments alone, so it can paint a bar without a widget. The fraction is not
// clamped here: callers pass 0 to 1, as apply does. With a width of 200 and a fraction of 0.25,
// the filled part is 50 wide.
void ShowcaseExportBar::paintBar(QPainter& painter, QSizeF size, double fraction, const QColor& track,
                                 const LinearGradientStyle& fill) {
    const double radius = size.height() / 2;
    const QRectF whole(QPointF(0, 0), size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(whole, radius, radius);
    const double filled = size.width() * (std::isnan(fraction) ? 0.0 : fraction);
    // Written as a negated comparison so that zero, negative and non-number widths all leave just
    // the track.
    if (!(filled > 0)) return;
    // The gradient spans the whole bar, so the filled part shows its left portion.
    QLinearGradient shader(QPointF(fill.begin.x() * size.width(), fill.begin.y() * size.height()),
                           QPointF(fill.end.x() * size.width(), fill.end.y() * size.height()));
    // The loop below reads one stop per colour, so a list of another length is replaced by even
    // stops instead of being indexed out of range.
    const std::vector<double> stops =
        fill.stops.size() == fill.colors.size() ? fill.stops : LinearGradientStyle::evenStops(fill.colors.size());
    for (size_t i = 0; i < fill.colors.size(); ++i) shader.setColorAt(stops[i], QColor::fromRgba(fill.colors[i]));
    painter.setBrush(shader);
    painter.drawRoundedRect(QRectF(0, 0, filled, size.height()), radius, radius);
}

void ShowcaseExportBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBar(painter, QSizeF(size()), _fraction, _track, _fill);
}

// The order of the checks decides which text wins: a requested stop hides the finishing text, and
// both come before the single-frame text.
QString ShowcaseExportPill::messageFor(const ShowcaseExportState& state) {
    if (state.cancelling) return localized("Stopping...");
    if (state.phase == ShowcaseExportPhase::finishing) return localized("Finishing video...");
    if (state.kind == ShowcaseExportKind::frame) return localized("Rendering frame...");
    // Counts from one and names the frame in work: 0 done of 120 reads "1 of 120", and 120 done
    // stays at 120 instead of 121.
    const int shown = std::min(state.done + 1, state.total);
    return localized("Rendering frame %@ of %@", {QString::number(shown), QString::number(state.total)});
}

ShowcaseExportPill::ShowcaseExportPill(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _providers(providers) {
    setObjectName(QStringLiteral("showcase-export-pill"));
    const TessarynPalette palette = providers.read(tessarynPaletteProvider);
    // The 16 px indeterminate ring in the accent colour.
    auto* spinner = new BusySpinner(16, QColor::fromRgba(palette.accent), this);
    _label = new QLabel(this);
    QFont font = _label->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    _label->setFont(font);
    _label->setMaximumWidth(kMessageWidth);
    _cancel = new TessarynToolbarIconButton(providers, glyphs::close, localized("Cancel"), [this]() { cancel(); });
    _cancel->setObjectName(QStringLiteral("showcase-export-cancel"));
    // The cross is drawn about the centre of the box with fixed 9 px strokes, so its size does not
    // follow the box.
    _cancel->setGlyphBuilder([](QPainter& p, const QRectF& box, const QColor& colour) {
        p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = box.center();
        p.drawLine(c + QPointF(-4.5, -4.5), c + QPointF(4.5, 4.5));
        p.drawLine(c + QPointF(-4.5, 4.5), c + QPointF(4.5, -4.5));
        return true;
    });
    _toolbar = new TessarynContextToolbar(providers, {{spinner, _label, _cancel}}, this);
    _bar = new ShowcaseExportBar(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(_toolbar);
    column->addWidget(_bar);

    // The pill's position depends on the parent's width, so the parent's resize events are
    // observed. The watches below come last because apply uses the label, the button and the bar.
    if (parent) parent->installEventFilter(this);
    watchProvider(*this, providers, showcaseExportProvider, [this](const ShowcaseExportState& state) { apply(state); });
    // The state is applied again at the end because the bar's track colour is read from the
    // palette inside apply.
    watchProvider(*this, providers, tessarynPaletteProvider, [this, spinner](const TessarynPalette& p) {
        spinner->setColor(QColor::fromRgba(p.accent));
        QPalette colours = _label->palette();
        colours.setColor(QPalette::WindowText, QColor::fromRgba(p.textPrimary));
        _label->setPalette(colours);
        apply(_providers.read(showcaseExportProvider));
    });
}

// Repeats the conditions under which apply hands the button a handler, since this method is public
// and can be called without the button.
void ShowcaseExportPill::cancel() {
    const ShowcaseExportState& state = _providers.read(showcaseExportProvider);
    if (state.phase != ShowcaseExportPhase::rendering || state.cancelling || state.kind == ShowcaseExportKind::frame)
        return;
    _providers.notifier(showcaseExportProvider).cancel();
}

// The tooltip holds the full text, while the label may show an elided one. It is empty until a
// first message is applied and keeps the last one after the pill hides.
QString ShowcaseExportPill::message() const {
    return _label->toolTip();
}

void ShowcaseExportPill::apply(const ShowcaseExportState& state) {
    // Returns before anything else is touched, so the hidden pill keeps its last text and bar
    // until the next export.
    if (state.phase == ShowcaseExportPhase::idle) {
        hide();
        return;
    }
    const QString text = messageFor(state);
    _label->setToolTip(text);
    _label->setText(QFontMetrics(_label->font()).elidedText(text, Qt::ElideRight, kMessageWidth));
    if (auto* tip = _cancel->findChild<TessarynTooltip*>())
        tip->setMessage(state.cancelling ? localized("Stopping...") : localized("Cancel"));
    // A frame does not read the cancel token: it would still be saved after "Stopping...".
    const bool cancellable =
        !state.cancelling && state.phase != ShowcaseExportPhase::finishing && state.kind != ShowcaseExportKind::frame;
    // An empty function takes the handler away while a stop is pending, the video is finishing or
    // a single frame is rendered.
    _cancel->setOnPressed(cancellable ? std::function<void()>([this]() { cancel(); }) : std::function<void()>());
    // Requiring more than one frame also keeps the division below away from a total of zero.
    const bool videoRendering = state.phase == ShowcaseExportPhase::rendering && state.total > 1;
    _bar->setVisible(videoRendering);
    if (videoRendering) {
        const TessarynPalette palette = _providers.read(tessarynPaletteProvider);
        QColor track = QColor::fromRgba(palette.border);
        track.setAlphaF(0.4);
        // The cast avoids integer division: 30 of 120 gives 0.25. The clamp keeps the fill inside
        // the track.
        const double fraction = std::clamp(static_cast<double>(state.done) / state.total, 0.0, 1.0);
        _bar->setLook(fraction, track, TessarynColors::accentGradient());
    }
    show();
    // Must come before place, which centres by the current width; a new text or a shown bar can
    // change the size.
    adjustSize();
    place();
}

// A host 1000 wide and a pill 300 wide give x = 350. In a host narrower than the pill x turns
// negative, so both ends are cut equally.
void ShowcaseExportPill::place() {
    QWidget* host = parentWidget();
    if (!host) return;
    // Centred over the top edge of the viewport, 12 px below it.
    move((host->width() - width()) / 2, 12);
    raise();
}

// The resize is only observed: the event goes on to the base class, and the parent still handles
// it.
bool ShowcaseExportPill::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vd
