/*
 * Builds the Style tab's cards and connects their controls to the showcase. Values shown are read
 * from the build when a card is made, while writes start from the timeline current at the time of
 * the edit. Discrete controls go through edit(), which locks the weak road, lets a writer return a
 * changed timeline and submits it under a label. Continuous ones differ: the Color row runs a
 * gesture, and the Icon percentages hand a write function to the build's scrub rows. The Templates
 * grid gets just the providers and no road.
 */
#include "ui/showcase/style_tab/showcase_style_cards.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/library/showcase_look.h"
#include "services/showcase/media/showcase_screen_media.h"
#include "ui/color_picker/property_color.h"
#include "ui/showcase/backdrop/showcase_backdrop_edits.h"
#include "ui/showcase/backdrop/showcase_backdrop_panel.h"
#include "ui/showcase/backdrop/showcase_library_grid.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"
#include "ui/showcase/style_tab/showcase_look_row.h"
#include "ui/showcase/style_tab/showcase_templates_grid.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vd {
namespace {

// Shared by the Backdrop card's discrete edits and its colour gesture, so they are all submitted
// under the same label.
const std::string kBackdrop = "Backdrop";
const std::string kIcon = "Icon";

using Road = std::weak_ptr<ShowcaseInspectorEditRoad>;

// Runs `write` on the Showcase now and hands the result to the road under `label`.
void edit(const Road& weak, const std::string& label,
          const std::function<ShowcaseTimeline(const ShowcaseTimeline&, ShowcaseInspectorEditRoad&)>& write) {
    // Widgets hold the road weakly, so a callback that fires after the road is gone, or while
    // there is no showcase, does nothing.
    const auto road = weak.lock();
    if (!road) return;
    const std::optional<ShowcaseTimeline> current = road->current();
    if (!current) return;
    // The writer runs before this call returns. That is what lets callers capture their arguments
    // by reference, such as the picked fill or the path; deferring it would leave those references
    // dangling.
    road->change(write(*current, *road), label);
}

ShowcaseTimeline withSettingsChange(const ShowcaseTimeline& timeline, const ShowcaseSettingsChange& change) {
    return showcaseWithSettings(timeline, timeline.settings.copyWith(change));
}

// The fill the Color row and the Library show: the gradient, else the colour at the playhead.
FillStyle backdropFillOf(const ShowcaseInspectorBuild& build) {
    if (build.settings().backdropGradient) return FillStyle(*build.settings().backdropGradient);
    return FillStyle(SolidFill{build.backdrop().color});
}

// The Photo row without the media well: the picture's name, Choose and Remove.
QWidget* plainPhotoChooser(ProviderContainer& providers, const ShowcaseBackdropPhotoWellOptions& options) {
    auto* row = new QWidget;
    row->setObjectName(options.key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // Just the file name is shown, not the folder: a path ending in "/photos/sea.jpg" reads
    // "sea.jpg".
    auto* name = new QLabel(options.path ? QFileInfo(QString::fromStdString(*options.path)).fileName()
                                         : localized(QStringLiteral("No photo")),
                            row);
    name->setObjectName(options.key + QStringLiteral("-name"));
    const QColor muted = QColor::fromRgba(providers.read(tessarynPaletteProvider).textMuted);
    name->setStyleSheet(QStringLiteral("color: %1;").arg(muted.name()));
    line->addWidget(name, 1);
    auto* choose = new TessarynSecondaryButton(providers, localized(QStringLiteral("Choose")), options.onChoose, row);
    choose->setObjectName(options.key + QStringLiteral("-choose"));
    line->addWidget(choose);
    // Remove exists only while there is a picture to remove.
    if (options.path) {
        auto* remove =
            new TessarynSecondaryButton(providers, localized(QStringLiteral("Remove")), options.onRemove, row);
        remove->setObjectName(options.key + QStringLiteral("-remove"));
        line->addWidget(remove);
    }
    return row;
}

}  // namespace

QStringList showcaseBackdropPictureExtensions() {
    // Lower-cased because the file check in the Backdrop card looks an extension up in this list
    // with a case-sensitive comparison.
    QStringList extensions;
    for (const std::string& extension : showcaseScreenPictureExtensions())
        extensions << QString::fromStdString(extension).toLower();
    return extensions;
}

ShowcaseTabbedCard showcaseBackdropCard(const ShowcaseInspectorBuild& build,
                                        const ShowcaseBackdropPhotoWellFactory& photoWell) {
    ProviderContainer& providers = build.providers();
    const Road road = build.roadHandle();
    std::vector<QWidget*> rows;

    const bool studio = build.settings().backdropMode == ShowcaseBackdropMode::studio;
    // The segment order is the contract with the callback: index 0 is Studio and anything else is
    // Environment, both for the initial selection and for the write.
    QWidget* source = makePropertySegmented(
        providers, localized(QStringLiteral("Source")),
        {localized(QStringLiteral("Studio")), localized(QStringLiteral("Environment"))}, studio ? 0 : 1,
        [road](int index) {
            edit(road, kBackdrop, [index](const ShowcaseTimeline& t, ShowcaseInspectorEditRoad&) {
                ShowcaseSettingsChange change;
                change.backdropMode = index == 0 ? ShowcaseBackdropMode::studio : ShowcaseBackdropMode::environment;
                return withSettingsChange(t, change);
            });
        });
    source->setObjectName(QStringLiteral("showcase-backdrop-source"));
    rows.push_back(source);
    // In Environment mode the card ends after the Source row, but keeps the same card id and track
    // as the full card.
    if (!studio)
        return build.card(localized(QStringLiteral("Backdrop")), inspector_glyphs::image, rows,
                          ShowcaseInspectorCard::backdrop, ShowcaseTrackId::backdrop);

    const FillStyle fill = backdropFillOf(build);
    // One use of the picker is one step; an empty track at the gesture's start takes the colour at 0.
    auto gesture = std::make_shared<ShowcaseInspectorBuild::Gesture>();
    // The gesture is built from the finished row, while the row's callbacks already need the
    // gesture. Both callbacks therefore share an empty one, which is filled in once the row
    // exists.
    PropertyRow* colour = makePropertyColor(
        providers, localized(QStringLiteral("Color")), fill,
        [gesture, road](const FillStyle& picked) {
            const auto held = road.lock();
            // An unfilled gesture has no start function, so a pick that arrives before the gesture
            // is filled in is ignored instead of calling an empty std::function, which would
            // throw.
            if (!held || !gesture->start) return;
            gesture->start();
            const std::optional<ShowcaseTimeline> current = held->current();
            if (!current) return;
            // Whether the track counts as empty is judged at the start of the gesture. While
            // dragging over an empty track, the first pick may already have written a key; judged
            // on the current timeline, the second pick would see a keyed track and be treated
            // differently from the first.
            const ShowcaseTimeline& base = held->gestureStart() ? *held->gestureStart() : *current;
            const bool unkeyed = base.backdrop.empty();
            const int64_t at = held->at();
            // The writer gets the playhead and the empty-track flag by value, both settled above,
            // and applies them to the timeline the gesture hands it.
            gesture->change([&picked, at, unkeyed](const ShowcaseTimeline& t) {
                return showcaseWithBackdropFill(t, picked, at, unkeyed);
            });
        },
        [gesture](const FillStyle&) {
            if (gesture->end) gesture->end();
        });
    colour->setObjectName(QStringLiteral("showcase-backdrop-color"));
    *gesture = build.gesture(colour, kBackdrop);
    rows.push_back(colour);

    ShowcaseLibraryGridInputs library;
    library.title = localized(QStringLiteral("Library"));
    library.keyPrefix = QStringLiteral("showcase-backdrop-library");
    library.currentFill = fill;
    library.currentImage = build.settings().backdropImage;
    // Picking from the library is a single edit at the playhead, so it needs no gesture and passes
    // no empty-track flag.
    library.onFill = [road](const FillStyle& picked) {
        edit(road, kBackdrop, [&picked](const ShowcaseTimeline& t, ShowcaseInspectorEditRoad& held) {
            return showcaseWithBackdropFill(t, picked, held.at());
        });
    };
    library.onImage = [road](const std::string& path) {
        edit(road, kBackdrop, [&path](const ShowcaseTimeline& t, ShowcaseInspectorEditRoad&) {
            return showcaseWithBackdropImage(t, path);
        });
    };
    ProviderContainer* container = &providers;
    // The grid takes its callbacks when it is constructed, so onMore cannot capture the grid
    // itself. It captures this holder, which is set right after; the QPointer inside turns null
    // when the grid is destroyed, and onMore then does nothing.
    auto gridHolder = std::make_shared<QPointer<QWidget>>();
    library.onMore = [gridHolder, container] {
        if (*gridHolder) ShowcaseBackdropPanel::show(*gridHolder, *container);
    };
    auto* grid = new ShowcaseLibraryGrid(providers, std::move(library));
    *gridHolder = grid;
    rows.push_back(grid);

    rows.push_back(new PropertyGroupLabel(providers, localized(QStringLiteral("Photo"))));
    ShowcaseBackdropPhotoWellOptions well;
    well.key = QStringLiteral("showcase-backdrop-photo");
    well.path = build.settings().backdropImage;
    well.extensions = showcaseBackdropPictureExtensions();
    well.aspect = 16.0 / 9.0;
    // The same arrangement as for the grid: the well's options must be complete before the factory
    // makes the widget that the picker is opened on.
    auto wellHolder = std::make_shared<QPointer<QWidget>>();
    well.onChoose = [wellHolder, container] {
        if (*wellHolder) ShowcaseBackdropPanel::show(*wellHolder, *container);
    };
    // A click opens the backdrop picker, whose photos and file row are a click further.
    well.clickHint = localized(QStringLiteral("or click to open the backdrop picker"));
    // Copied so that the callback owns its list, since the options struct is local to this
    // function.
    const QStringList accepted = well.extensions;
    well.onFile = [road, accepted](const std::string& path) {
        // Checked here whatever the well itself let through. A refused file returns before the
        // edit, so the current picture stays in place.
        if (!accepted.contains(QString::fromStdString(showcaseExtensionOf(path)))) {
            showTessarynNotice(localized(QStringLiteral("That file is not a picture Tessaryn can read.")),
                               NoticeKind::warning);
            return;
        }
        edit(road, kBackdrop, [&path](const ShowcaseTimeline& t, ShowcaseInspectorEditRoad&) {
            return showcaseWithBackdropImage(t, path);
        });
    };
    well.onRemove = [road] {
        edit(road, kBackdrop, [](const ShowcaseTimeline& t, ShowcaseInspectorEditRoad&) {
            ShowcaseSettingsChange change;
            // Removal is asked for with a flag of its own, not by writing an empty path.
            change.clearBackdropImage = true;
            return withSettingsChange(t, change);
        });
    };
    // Without a factory the plain chooser is used, which reads the key, the path and the Choose
    // and Remove callbacks; the extensions, aspect, hint and onFile matter only to a supplied
    // well.
    QWidget* photo = photoWell ? photoWell(well) : plainPhotoChooser(providers, well);
    *wellHolder = photo;
    rows.push_back(photo);

    return build.card(localized(QStringLiteral("Backdrop")), inspector_glyphs::image, rows,
                      ShowcaseInspectorCard::backdrop, ShowcaseTrackId::backdrop);
}

ShowcaseTabbedCard showcaseLookCard(const ShowcaseInspectorBuild& build) {
    const Road road = build.roadHandle();
    // The look is applied to the settings current at the time of the pick, not to those the card
    // was built from. The road is captured weakly, so the row does not keep it alive.
    auto* row = new ShowcaseLookRow(build.providers(), build.settings().lookId, [road](const ShowcaseLook& look) {
        edit(road, "Look", [&look](const ShowcaseTimeline& t, ShowcaseInspectorEditRoad&) {
            return showcaseWithSettings(t, showcaseApplyLook(t.settings, look));
        });
    });
    return build.card(localized(QStringLiteral("Look")), inspector_glyphs::sparkle, {row}, ShowcaseInspectorCard::look);
}

ShowcaseTabbedCard showcaseTemplatesCard(const ShowcaseInspectorBuild& build) {
    // This card passes no track id, like the Look card and unlike Backdrop and Icon, which each
    // name the track they edit.
    auto* grid = new ShowcaseTemplatesGrid(build.providers());
    return build.card(localized(QStringLiteral("Templates")), inspector_glyphs::filmStrip, {grid},
                      ShowcaseInspectorCard::templates);
}

ShowcaseTabbedCard showcaseIconCard(const ShowcaseInspectorBuild& build) {
    ProviderContainer& providers = build.providers();
    const Road road = build.roadHandle();
    // The Slot callback keeps this copy and writes it back with another slot, whereas the
    // percentage rows sample the track afresh on each write.
    const ShowcaseIconKey icon = build.icon();
    std::vector<QWidget*> rows;
    QWidget* slot = makePropertySegmented(
        providers, localized(QStringLiteral("Slot")),
        {localized(QStringLiteral("Home")), localized(QStringLiteral("Dock"))},
        icon.slot == ShowcaseIconSlot::grid ? 0 : 1, [road, icon](int index) {
            edit(road, kIcon, [&icon, index](const ShowcaseTimeline& t, ShowcaseInspectorEditRoad& held) {
                const ShowcaseIconSlot slot = index == 0 ? ShowcaseIconSlot::grid : ShowcaseIconSlot::dock;
                return held.writeTrack(t, ShowcaseTrackId::icon, icon.copyWith(slot));
            });
        });
    slot->setObjectName(QStringLiteral("showcase-icon-slot"));
    rows.push_back(slot);

    // Describes one percentage row. The shown value and its maximum are in percent, while the
    // setter takes the stored fraction: a scale of 1.5 is shown as 150, and entering 80 stores
    // 0.8.
    struct Field {
        const char* label;
        const char* key;
        double shown;
        double max;
        std::function<ShowcaseIconKey(const ShowcaseIconKey&, double)> with;
    };
    // The setters depend on the argument order of copyWith: slot, scale, glow, opacity. The
    // leading nullopt values step over the arguments that the row does not set, so a reordering
    // there has to be followed here.
    const std::vector<Field> fields = {
        {"Scale", "showcase-icon-scale", icon.scale * 100, 300,
         [](const ShowcaseIconKey& k, double v) { return k.copyWith(std::nullopt, v); }},
        {"Glow", "showcase-icon-glow", icon.glow * 100, 100,
         [](const ShowcaseIconKey& k, double v) { return k.copyWith(std::nullopt, std::nullopt, v); }},
        {"Opacity", "showcase-icon-opacity", icon.opacity * 100, 100,
         [](const ShowcaseIconKey& k, double v) { return k.copyWith(std::nullopt, std::nullopt, std::nullopt, v); }},
    };
    for (const Field& field : fields) {
        ShowcaseScrubRow row;
        row.label = localized(QString::fromLatin1(field.label));
        row.value = field.shown;
        // Copied out of the field because the list is local to this function, while the row's
        // write runs later.
        const auto with = field.with;
        row.write = [road, with](const ShowcaseTimeline& t, double shown) {
            const auto held = road.lock();
            // The write must return a timeline, so when the road is gone the given one goes back
            // unchanged.
            if (!held) return t;
            // Sampling at the playhead first means the key written there changes one value and
            // carries over the others as they stand at that moment.
            const ShowcaseIconKey now = ShowcaseIconKey::sample(t.icon, static_cast<double>(held->at()));
            return held->writeTrack(t, ShowcaseTrackId::icon, with(now, shown / 100.0));
        };
        row.commitLabel = kIcon;
        row.min = 0;
        // The maximum is in percent as well, so Scale can reach 3.0 while Glow and Opacity stop at
        // 1.0.
        row.max = field.max;
        row.step = 1;
        row.decimals = 0;
        row.unit = QStringLiteral("%");
        row.objectName = QString::fromLatin1(field.key);
        rows.push_back(build.scrub(row));
    }
    return build.card(localized(QStringLiteral("Icon")), inspector_glyphs::deviceMobile, rows,
                      ShowcaseInspectorCard::icon, ShowcaseTrackId::icon);
}

std::vector<ShowcaseTabbedCard> showcaseStyleCards(ShowcaseInspectorBuild& build) {
    // The order here is the order in which the cards are returned; the variant with a photo well
    // repeats it, so a new card has to be added to both lists.
    return {showcaseBackdropCard(build), showcaseLookCard(build), showcaseTemplatesCard(build),
            showcaseIconCard(build)};
}

std::function<std::vector<ShowcaseTabbedCard>(ShowcaseInspectorBuild&)> showcaseStyleCardsWith(
    ShowcaseBackdropPhotoWellFactory photoWell) {
    // The factory is moved into the returned function, which can then be called again for each
    // build after this call has ended.
    return [photoWell = std::move(photoWell)](ShowcaseInspectorBuild& build) -> std::vector<ShowcaseTabbedCard> {
        return {showcaseBackdropCard(build, photoWell), showcaseLookCard(build), showcaseTemplatesCard(build),
                showcaseIconCard(build)};
    };
}

}  // namespace vd
