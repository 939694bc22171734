/*
 * Shows the export settings and hands clicks on its two buttons to the host's callbacks. The
 * settings live in providers, not in the panel: a control writes to its provider, the watch on
 * that provider calls rebuild(), and the whole content is made anew from the values read there.
 * The playhead takes a shorter path, since showPlayhead() just changes the text of one label.
 * Without a timeline there is no content and the panel shrinks to nothing.
 */
#include "ui/showcase/export_panel/showcase_export_panel.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/providers/provider_container.h"
#include "framework/providers/selection.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/export/showcase/showcase_export_size.h"
#include "services/export/state/showcase_export_preferences.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vd {
namespace {

// Makes a wrapping label in a pixel size and a palette colour. The colour is fixed when the label
// is made, which is why a palette change needs a rebuild.
QLabel* text(const QString& value, int pixelSize, uint32_t colour, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(colours);
    return label;
}

}  // namespace

// The numbered placeholders let a translation reorder the values. 6000 ms at 30 fps and 1080 x
// 1920 gives the seconds as "6.0", with one decimal.
QString showcaseExportSummary(int64_t durationMs, int fps, QSize size) {
    return localized("%1$@ s · %2$@ fps · %3$@ x %4$@",
                     {QString::number(static_cast<double>(durationMs) / 1000.0, 'f', 1), QString::number(fps),
                      QString::number(size.width()), QString::number(size.height())});
}

ShowcaseExportPanel::ShowcaseExportPanel(ProviderContainer& providers, std::function<void()> onExportVideo,
                                         std::function<void()> onSaveFrame, QWidget* parent)
    : QWidget(parent),
      _providers(providers),
      _onExportVideo(std::move(onExportVideo)),
      _onSaveFrame(std::move(onSaveFrame)) {
    setObjectName(QStringLiteral("showcase-export-panel"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ignores the value it is given, so one generic lambda serves four providers of different
    // types; rebuild() reads them all itself.
    auto rebuildSoon = [this](const auto&) { rebuild(); };
    watchProvider(*this, providers, tessarynPaletteProvider, rebuildSoon);
    watchProvider(*this, providers, showcaseTimelineProvider, rebuildSoon);
    watchProvider(*this, providers, showcaseExportResolutionProvider, rebuildSoon);
    watchProvider(*this, providers, showcaseExportAntialiasingProvider, rebuildSoon);
    // Watched apart from the rest because the playhead moves during playback: a rebuild for each
    // step would recreate all the controls, while this sets one text.
    watchProvider(*this, providers, select(showcaseWorkspaceProvider, &ShowcaseWorkspaceState::playheadMs),
                  [this](int64_t playheadMs) { showPlayhead(playheadMs); });
}

// Empty while there is no timeline, as the label does not exist then; frameLine() follows the same
// rule.
QString ShowcaseExportPanel::summary() const {
    return _summary ? _summary->text() : QString();
}

QString ShowcaseExportPanel::frameLine() const {
    return _frame ? _frame->text() : QString();
}

void ShowcaseExportPanel::paintEvent(QPaintEvent*) {
    // Without content the background is left out as well, so no empty frame is drawn.
    if (!_content) return;
    const TessarynPalette palette = _providers.read(tessarynPaletteProvider);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(palette.border), 1));
    painter.setBrush(QColor::fromRgba(palette.surface));
    // The half-pixel inset puts the 1 px border on pixel centres and keeps it inside the widget,
    // where it would otherwise be blurred and cut at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void ShowcaseExportPanel::rebuild() {
    // Deleting the content also deletes the labels inside it, so both label pointers are cleared
    // with it. The accessors and showPlayhead() rely on null meaning that there is no label.
    delete _content;
    _content = nullptr;
    _summary = nullptr;
    _frame = nullptr;
    const std::optional<ShowcaseTimeline> timeline = _providers.read(showcaseTimelineProvider);
    if (!timeline) {
        // Pins minimum and maximum to zero; the end of a rebuild with a timeline has to lift both
        // again.
        setFixedSize(0, 0);
        update();
        return;
    }
    const TessarynPalette palette = _providers.read(tessarynPaletteProvider);
    const ShowcaseExportResolution resolution = _providers.read(showcaseExportResolutionProvider);
    const bool antialiasing = _providers.read(showcaseExportAntialiasingProvider);

    _content = new QWidget(this);
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);

    auto* aaRow = new QWidget(_content);
    auto* aaLayout = new QHBoxLayout(aaRow);
    aaLayout->setContentsMargins(0, 0, 0, 0);
    aaLayout->addWidget(text(localized("Enhanced anti-aliasing"), 13, palette.textPrimary, aaRow), 1);
    // The setting callbacks capture the container rather than the panel, as they need nothing else
    // from it.
    ProviderContainer* providers = &_providers;
    auto* aaSwitch = new TessarynSwitch(
        _providers, antialiasing,
        [providers](bool on) { providers->notifier(showcaseExportAntialiasingProvider).set(on); }, aaRow);
    aaSwitch->setObjectName(QStringLiteral("showcase-export-antialiasing"));
    aaSwitch->setAccessibleName(localized("Enhanced anti-aliasing"));
    aaLayout->addWidget(aaSwitch);
    column->addWidget(aaRow);
    column->addWidget(text(localized("Smooths bright edges in PNG and video. Takes longer to export."), 12,
                           palette.textSecondary, _content));
    column->addSpacing(8);

    // Made without a parent because it is handed to the card below once it is filled.
    auto* videoBody = new QWidget();
    auto* videoColumn = new QVBoxLayout(videoBody);
    videoColumn->setContentsMargins(0, 0, 0, 0);
    videoColumn->setSpacing(8);
    // The segment index stands for the resolution in both directions: 0 is 1080p and 1 is 4K, so
    // the order of the labels must match both mappings.
    videoColumn->addWidget(makePropertySegmented(
        _providers, localized("Resolution"), {QStringLiteral("1080p"), QStringLiteral("4K")},
        resolution == ShowcaseExportResolution::p1080 ? 0 : 1, [providers](int index) {
            providers->notifier(showcaseExportResolutionProvider)
                .set(index == 0 ? ShowcaseExportResolution::p1080 : ShowcaseExportResolution::p4k);
        }));
    // The size comes from the aspect and the chosen resolution together, so switching to 4K
    // changes the summary through the rebuild.
    _summary = text(showcaseExportSummary(timeline->settings.durationMs, timeline->settings.fps,
                                          showcaseExportSize(timeline->settings.aspect, resolution)),
                    12, palette.textSecondary, videoBody);
    _summary->setObjectName(QStringLiteral("showcase-export-summary"));
    videoColumn->addWidget(_summary);
    auto* exportVideo = new TessarynCtaButton(_providers, localized("Export video"), [this]() {
        // Tested first because calling an empty std::function throws.
        if (_onExportVideo) _onExportVideo();
    });
    exportVideo->setObjectName(QStringLiteral("showcase-export-video"));
    videoColumn->addWidget(exportVideo);
    column->addWidget(new TessarynCard(_providers, videoBody, TessarynCardOptions{.title = localized("Video")}));
    column->addSpacing(8);

    auto* frameBody = new QWidget();
    auto* frameColumn = new QVBoxLayout(frameBody);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    frameColumn->setSpacing(8);
    // Starts empty; showPlayhead() fills it at the end of the rebuild, so the wording of the line
    // is kept in one place.
    _frame = text(QString(), 12, palette.textSecondary, frameBody);
    frameColumn->addWidget(_frame);
    auto* saveFrame = new TessarynSecondaryButton(_providers, localized("Save PNG"), [this]() {
        if (_onSaveFrame) _onSaveFrame();
    });
    saveFrame->setObjectName(QStringLiteral("showcase-export-frame"));
    frameColumn->addWidget(saveFrame);
    column->addWidget(new TessarynCard(_providers, frameBody, TessarynCardOptions{.title = localized("Frame")}));

    layout()->addWidget(_content);
    // A layout shows a widget added to a visible panel only later, and sizes the panel without it
    // meanwhile: a rebuild while open (a theme switched) left the panel with no height.
    _content->show();
    // Needed here because the playhead watch reports changes, and a paused playhead would leave
    // the new label empty. It comes before adjustSize() so that the line counts towards the
    // height.
    showPlayhead(_providers.read(showcaseWorkspaceProvider).playheadMs);
    // Lifts the zero size left by a rebuild without a timeline. The width is fixed after that,
    // since these two calls would undo it, and adjustSize() then finds the height for 320 px.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedWidth(panelWidth);
    adjustSize();
    update();
}

// Called both by the watch and by rebuild(). Does nothing while there is no label; 1234 ms is
// shown as 1.23.
void ShowcaseExportPanel::showPlayhead(int64_t playheadMs) {
    if (!_frame) return;
    _frame->setText(localized("Frame at %@ s", {QString::number(static_cast<double>(playheadMs) / 1000.0, 'f', 2)}));
}

}  // namespace vd
