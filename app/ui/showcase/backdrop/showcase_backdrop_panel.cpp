#include "ui/showcase/backdrop/showcase_backdrop_panel.h"

#include "core/l10n/localized.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "ui/showcase/backdrop/showcase_backdrop_edits.h"
#include "ui/widgets/tessaryn_floating_panel.h"

namespace vd {

QString showcaseBackdropPanelNote(const ShowcaseTimeline* timeline) {
    QString note =
        localized(QStringLiteral("The picture is framed as the video is; the light and the floor shadow "
                                 "stay on it."));
    if (timeline && timeline->settings.grade && !timeline->settings.grade->isNeutral()) {
        note.append(QLatin1Char('\n'));
        note.append(
            localized(QStringLiteral("Under the colour grade the backdrop does not keep the colour you pick.")));
    }
    return note;
}

ShowcasePickerPanelOptions ShowcaseBackdropPanel::options() {
    ShowcasePickerPanelOptions options;
    options.panelId = id;
    options.title = localized(QStringLiteral("Backdrop"));
    options.label = "Backdrop";
    options.queryKey = kShowcaseBackdropQueryKey;
    options.search = &showcaseBackdropSearchProvider;
    options.current = [](const ShowcaseTimeline* timeline, int64_t playheadMs) -> std::optional<FillStyle> {
        if (!timeline) return std::nullopt;
        return showcaseCurrentBackdropFill(*timeline, static_cast<double>(playheadMs));
    };
    options.withFill = [](const ShowcaseTimeline& timeline, const FillStyle& fill, int64_t playheadMs) {
        return showcaseWithBackdropFill(timeline, fill, playheadMs);
    };
    options.withImage = [](const ShowcaseTimeline& timeline, const std::string& path) {
        return showcaseWithBackdropImage(timeline, path);
    };
    options.offersFiles = true;
    options.note = showcaseBackdropPanelNote;
    return options;
}

ShowcasePickerPanelBody* showShowcasePickerPanel(QWidget* context, ProviderContainer& container,
                                                 ShowcasePickerPanelOptions options) {
    ShowcaseEditScope* scope = ShowcaseEditScope::maybeOf(context);
    if (!scope) return nullptr;
    HistoryManager* history = &scope->history();
    const CommandContext commandContext = scope->context();
    FloatingPanelSpec panel;
    panel.id = options.panelId;
    panel.title = options.title;
    panel.width = 460;
    panel.height = 620;
    panel.minWidth = 380;
    panel.minHeight = 420;
    ShowcasePickerPanelBody* made = nullptr;
    TessarynFloatingPanel::show(context, container, panel, [&](std::function<void()> close) -> QWidget* {
        made = new ShowcasePickerPanelBody(container, std::move(options), std::move(close));
        // The panel lives in the window's overlay, outside the screen: it carries its own scope.
        new ShowcaseEditScope(*history, commandContext, made);
        return made;
    });
    return made;
}

ShowcasePickerPanelBody* ShowcaseBackdropPanel::show(QWidget* context, ProviderContainer& container) {
    return showShowcasePickerPanel(context, container, options());
}

void ShowcaseBackdropPanel::close() {
    TessarynFloatingPanel::close(id);
}

}  // namespace vd
