/*
 * Lets the user choose the wallpaper, either in an embedded grid or in a floating panel, and
 * writes the choice into the Showcase timeline. In the picker a tapped tile goes through commit(),
 * which edits the timeline; the watch on its settings then calls rebuild(), which feeds the new
 * selection back to the grid. The panel is described by a set of options whose functions read and
 * edit the timeline they are given, so it needs no picker to work. Fill and image exclude each
 * other: choosing one is written without the other.
 */
#include "ui/showcase/backdrop/showcase_wallpaper_picker.h"

#include "core/l10n/localized.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "ui/showcase/backdrop/showcase_backdrop_edits.h"
#include "ui/showcase/backdrop/showcase_backdrop_panel.h"
#include "ui/widgets/tessaryn_floating_panel.h"

#include <QPointer>
#include <QVBoxLayout>

namespace vd {
namespace {

// Narrows the timeline to its settings, the part the grid is drawn from; none stays none, which
// rebuild() takes as no Showcase.
std::optional<ShowcaseSettings> settingsOf(const std::optional<ShowcaseTimeline>& timeline) {
    if (!timeline) return std::nullopt;
    return timeline->settings;
}

}  // namespace

ShowcaseWallpaperPicker::ShowcaseWallpaperPicker(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), _container(container) {
    setObjectName(QStringLiteral("showcase-screen-wallpaper"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    watchProvider(*this, container, select(showcaseTimelineProvider, settingsOf),
                  [this](const std::optional<ShowcaseSettings>& settings) { rebuild(settings); });
}

// Shared by the fill, image and default choices, so they all carry the same undo label.
void ShowcaseWallpaperPicker::commit(std::function<ShowcaseTimeline(const ShowcaseTimeline&)> update) {
    commitShowcaseEdit(_container, this, update, localized(QStringLiteral("Wallpaper")).toStdString());
}

void ShowcaseWallpaperPicker::rebuild(const std::optional<ShowcaseSettings>& settings) {
    if (!settings) {
        delete _grid;
        // Must be null again, or the next rebuild with settings would feed a deleted grid instead
        // of making one.
        _grid = nullptr;
        return;
    }
    ShowcaseLibraryGridInputs inputs;
    inputs.title = localized(QStringLiteral("Wallpaper"));
    inputs.keyPrefix = QStringLiteral("showcase-wallpaper");
    inputs.currentFill = settings->wallpaperFill;
    inputs.currentImage = settings->wallpaperImage;
    // The callbacks below are stored in the grid and hold this guarded pointer, so a call that
    // comes after the picker is gone does nothing.
    QPointer<ShowcaseWallpaperPicker> self(this);
    inputs.onFill = [self](const FillStyle& fill) {
        // The fill is copied into the edit, which then does not depend on the reference the
        // callback was given.
        if (self) self->commit([fill](const ShowcaseTimeline& t) { return showcaseWithWallpaper(t, fill); });
    };
    inputs.onImage = [self](const std::string& path) {
        if (self)
            self->commit([path](const ShowcaseTimeline& t) { return showcaseWithWallpaper(t, std::nullopt, path); });
    };
    inputs.onMore = [self] {
        if (self) ShowcaseWallpaperPanel::show(self, self->_container);
    };
    ShowcaseLibraryLead lead;
    lead.key = QStringLiteral("showcase-wallpaper-default");
    lead.label = localized(QStringLiteral("Default wallpaper"));
    lead.preview = showcaseDefaultWallpaperPreview();
    // The default is the state with neither fill nor image, which is also what its tap writes.
    lead.selected = !settings->wallpaperFill && !settings->wallpaperImage;
    lead.onTap = [self] {
        if (self) self->commit([](const ShowcaseTimeline& t) { return showcaseWithWallpaper(t); });
    };
    inputs.leads.push_back(std::move(lead));
    // An existing grid takes the new inputs in place, so a settings change does not replace the
    // widget.
    if (_grid) {
        _grid->setInputs(std::move(inputs));
    } else {
        _grid = new ShowcaseLibraryGrid(_container, std::move(inputs), this);
        layout()->addWidget(_grid);
    }
}

ShowcasePickerPanelOptions ShowcaseWallpaperPanel::options() {
    ShowcasePickerPanelOptions options;
    options.panelId = id;
    options.title = localized(QStringLiteral("Wallpaper"));
    options.label = "Wallpaper";
    options.queryKey = kShowcaseWallpaperQueryKey;
    options.search = &showcaseWallpaperSearchProvider;
    options.current = [](const ShowcaseTimeline* timeline, int64_t) -> std::optional<FillStyle> {
        // With an image set there is no current fill to report, so the panel marks none.
        if (!timeline || timeline->settings.wallpaperImage) return std::nullopt;
        return timeline->settings.wallpaperFill;
    };
    options.withFill = [](const ShowcaseTimeline& timeline, const FillStyle& fill, int64_t) {
        return showcaseWithWallpaper(timeline, fill);
    };
    options.withImage = [](const ShowcaseTimeline& timeline, const std::string& path) {
        return showcaseWithWallpaper(timeline, std::nullopt, path);
    };
    options.offersFiles = false;
    options.note = [](const ShowcaseTimeline*) {
        return localized(QStringLiteral("The wallpaper of the App icon home screen, on both screens of a foldable."));
    };
    return options;
}

ShowcasePickerPanelBody* ShowcaseWallpaperPanel::show(QWidget* context, ProviderContainer& container) {
    return showShowcasePickerPanel(context, container, options());
}

void ShowcaseWallpaperPanel::close() {
    TessarynFloatingPanel::close(id);
}

}  // namespace vd
