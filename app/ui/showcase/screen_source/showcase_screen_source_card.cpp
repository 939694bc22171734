/*
 * Builds the inspector card that chooses and adjusts what one screen of the showcase device shows.
 * The card keeps no copy of the settings: rebuild() reads the timeline, the pending kinds, the
 * catalog and the recent media and lays out fresh rows, whose callbacks commit edits to the
 * timeline. Choosing a picture or video takes two steps, because the kind is only pending until a
 * file arrives, and useFile() then commits both together. Callbacks and coroutines that reach back
 * to the card hold a QPointer, since it may be destroyed while a file dialog is open.
 */
#include "ui/showcase/screen_source/showcase_screen_source_card.h"

#include "ui/showcase/inspector/showcase_source_tiles.h"
#include "ui/showcase/screen_source/showcase_source_glyphs.h"

#include "core/capabilities/device_capabilities.h"
#include "core/l10n/localized.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/showcase/media/showcase_screen_media.h"
#include "services/showcase/scene/showcase_stage.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "ui/showcase/inspector/showcase_inspector_build.h"
#include "ui/showcase/screen_source/showcase_icon_grid_well.h"
#include "ui/showcase/screen_source/showcase_icon_well.h"
#include "ui/showcase/screen_source/showcase_media_well.h"
#include "ui/showcase/screen_source/showcase_recent_row.h"
#include "ui/showcase/screen_source/showcase_screen_media_commit.h"
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/property/tessaryn_dropdown.h"
#include "ui/widgets/tessaryn_card.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vd {

// Changes a copy of the map and publishes it whole. A nullopt removes the slot's entry, which
// means the card falls back to the kind of the committed source.
void ShowcaseScreenPendingKinds::set(ShowcaseScreenSlot slot, std::optional<ShowcaseScreenKind> kind) {
    std::map<ShowcaseScreenSlot, ShowcaseScreenKind> next = state();
    if (kind)
        next[slot] = *kind;
    else
        next.erase(slot);
    setState(std::move(next));
}

const NotifierProvider<ShowcaseScreenPendingKinds> showcaseScreenPendingKindsProvider;

namespace {

// "ShowcaseScreenKind." followed by the value's name: the key of its mode tile.
QString showcaseScreenKindText(const ShowcaseScreenKind& kind) {
    switch (kind) {
        case ShowcaseScreenKind::appIcon:
            return QStringLiteral("ShowcaseScreenKind.appIcon");
        case ShowcaseScreenKind::picture:
            return QStringLiteral("ShowcaseScreenKind.picture");
        case ShowcaseScreenKind::video:
            return QStringLiteral("ShowcaseScreenKind.video");
    }
    return {};
}

const std::set<std::string>& pictureExtensions() {
    return showcaseScreenPictureExtensions();
}
const std::set<std::string>& videoExtensions() {
    return showcaseScreenVideoExtensions();
}

// Compares the column with the middle of the row in doubled whole numbers, so no half is lost.
// With 4 columns, column 1 gives 2 < 3 and is left, while column 2 gives 4 < 3 and is right. The
// exact middle of an odd row counts as right: column 2 of 5 gives 4 < 4.
ShowcaseSide gridSideOf(const AppIconDeviceScene& scene) {
    return scene.slotColumn * 2 < scene.gridColumns - 1 ? ShowcaseSide::left : ShowcaseSide::right;
}

// Uses the same doubled comparison as the grid. A negative slot counts as left, so a side is
// defined even when the icon is not in the dock; a lone icon in a dock of one counts as right,
// since 0 < 0 is false.
ShowcaseSide dockSideOf(const AppIconDeviceScene& scene) {
    return scene.dockSlot < 0 || scene.dockSlot * 2 < scene.dockCount - 1 ? ShowcaseSide::left : ShowcaseSide::right;
}

QStringList sideLabels() {
    return {localized(QStringLiteral("Left")), localized(QStringLiteral("Right"))};
}

// These strings are the dropdown's option values, not its labels. The dropdown's callback finds
// the style by comparing against them, so they must differ from each other and stay untranslated.
QString decoyStyleValue(ShowcaseDecoyStyle style) {
    switch (style) {
        case ShowcaseDecoyStyle::colourful:
            return QStringLiteral("colourful");
        case ShowcaseDecoyStyle::monochrome:
            return QStringLiteral("monochrome");
        case ShowcaseDecoyStyle::dark:
            return QStringLiteral("dark");
        case ShowcaseDecoyStyle::none:
            return QStringLiteral("none");
    }
    return {};
}

// A row's explanation, beside the inspector rather than under the row, where it would cover
// the next row's label.
void explainRow(ProviderContainer& providers, QWidget* row, const QString& text) {
    new TessarynTooltip(row, providers, text, std::nullopt, TooltipPlacement::left);
}

// Hands back the same widget, so that it can be named inside the call that adds it to a layout.
QWidget* named(QWidget* widget, const char* key) {
    widget->setObjectName(QString::fromLatin1(key));
    return widget;
}

}  // namespace

namespace {
// Cards alive per slot: a picked kind outlives the inspector's rebuilds (the new card comes in the
// same turn) but not the card itself.
std::map<ShowcaseScreenSlot, int>& liveCards() {
    static std::map<ShowcaseScreenSlot, int> live;
    return live;
}
}  // namespace

// The card keeps its own copy of the build, because rebuild() goes on using it long after the
// constructor has returned.
ShowcaseScreenSourceCard::ShowcaseScreenSourceCard(ShowcaseInspectorBuild& build, ShowcaseScreenSlot slot,
                                                   std::optional<QString> title, ShowcaseScreenSourceCardParts parts,
                                                   QWidget* parent)
    : QWidget(parent),
      _providers(build.providers()),
      _build(std::make_unique<ShowcaseInspectorBuild>(build)),
      _slot(slot),
      _title(title.value_or(localized(QStringLiteral("Screen")))),
      _parts(std::move(parts)) {
    // Counts this card in straight away, so that the delayed check of a card it replaces finds the
    // slot still in use and keeps the pending kind.
    ++liveCards()[slot];
    setObjectName(slot == ShowcaseScreenSlot::outer ? QStringLiteral("showcase-screen-source-outer")
                                                    : QStringLiteral("showcase-screen-source"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _body = new QWidget;
    _rows = new QVBoxLayout(_body);
    _rows->setContentsMargins(0, 0, 0, 0);
    TessarynCardOptions options;
    options.title = _title;
    options.collapsible = false;
    auto* card = new TessarynCard(_providers, _body, options, this);
    outer->addWidget(card);
    rebuild();
    // The inspector rebuilds the card for Showcase, catalog and playhead changes; the card itself
    // follows what the inspector does not watch.
    auto later = [self = QPointer<ShowcaseScreenSourceCard>(this)] {
        // Waits for the next turn of the event loop, so a change made from a callback of one of
        // the card's own wells runs to its end before the content is replaced. The card is the
        // timer's context object, so the call is dropped if the card goes first.
        QTimer::singleShot(0, self, [self] {
            if (self) self->rebuild();
        });
    };
    _providers.read(showcaseRecentMediaProvider);
    // The flag is copied into the mutable closure and changes there, not here. It lets the first
    // notification pass without a rebuild, because rebuild() has just run above.
    bool first = true;
    watchProvider(*this, _providers, showcaseRecentMediaProvider, [later, first](const ShowcaseRecentMedia&) mutable {
        if (!first) later();
        first = false;
    });
    bool firstPending = true;
    watchProvider(*this, _providers, showcaseScreenPendingKindsProvider,
                  [later, firstPending](const std::map<ShowcaseScreenSlot, ShowcaseScreenKind>&) mutable {
                      if (!firstPending) later();
                      firstPending = false;
                  });
}

// Drops the slot's pending kind unless another card for the same slot is alive on the next turn.
// When the inspector swaps cards the count is back at 1 or more by then and the choice survives;
// when the card is simply closed the count stays 0 and the choice is cleared.
ShowcaseScreenSourceCard::~ShowcaseScreenSourceCard() {
    --liveCards()[_slot];
    // A disposed container has no notifier left to ask for.
    if (_providers.isDisposed()) return;
    ShowcaseScreenPendingKinds* pending = &_providers.notifier(showcaseScreenPendingKindsProvider);
    std::weak_ptr<bool> alive = pending->aliveToken();
    const ShowcaseScreenSlot slot = _slot;
    // The timer runs after the card is gone, so it captures nothing of it: only the slot, the
    // notifier and that notifier's alive token. The token has to be tested before the raw pointer
    // is used.
    QTimer::singleShot(0, [pending, alive, slot] {
        if (alive.expired() || liveCards()[slot] > 0) return;
        pending->set(slot, std::nullopt);
    });
}

// The reference points into the settings passed in, so it lasts no longer than they do.
const ShowcaseScreenSource& ShowcaseScreenSourceCard::sourceOf(const ShowcaseSettings& settings) const {
    return _slot == ShowcaseScreenSlot::outer ? settings.outerScreen : settings.screen;
}

// Replaces the source of this card's slot alone; the other screen and the remaining settings are
// carried over.
ShowcaseSettings ShowcaseScreenSourceCard::withSource(const ShowcaseSettings& settings,
                                                      const ShowcaseScreenSource& source) const {
    ShowcaseSettings next = settings;
    (_slot == ShowcaseScreenSlot::outer ? next.outerScreen : next.screen) = source;
    return next;
}

std::optional<ShowcaseTimeline> ShowcaseScreenSourceCard::timeline() const {
    return _providers.read(showcaseTimelineProvider);
}

// The edit applies to the timeline that commitShowcaseEdit hands in, not to the one the rows were
// built from. The source is captured by reference, so the update has to run before this call
// returns.
void ShowcaseScreenSourceCard::commit(const ShowcaseScreenSource& source) {
    commitShowcaseEdit(
        _providers, this,
        [this, &source](const ShowcaseTimeline& t) { return t.copyWith(withSource(t.settings, source)); },
        localized(QStringLiteral("Screen")).toStdString());
}

// The update receives the settings of the timeline being edited and returns a complete new set.
// Callers copy those settings and change one field, which leaves the others as they are at that
// moment.
void ShowcaseScreenSourceCard::commitSettings(const std::function<ShowcaseSettings(const ShowcaseSettings&)>& update,
                                              const QString& label) {
    commitShowcaseEdit(
        _providers, this, [&update](const ShowcaseTimeline& t) { return t.copyWith(update(t.settings)); },
        localized(label).toStdString());
}

// The app icon needs no file and is committed at once. Picture and video have nothing to commit
// yet, so they are only noted as pending: the card shows an empty well while the timeline keeps
// its old source.
void ShowcaseScreenSourceCard::choose(ShowcaseScreenKind kind) {
    ShowcaseScreenPendingKinds& pending = _providers.notifier(showcaseScreenPendingKindsProvider);
    if (kind == ShowcaseScreenKind::appIcon) {
        pending.set(_slot, std::nullopt);
        // A picture still being read for this screen was chosen before: it lands no more.
        static_cast<void>(ShowcaseScreenChoice(_providers, {_slot}));
        commit(AppIconScreen{});
        return;
    }
    const std::optional<ShowcaseTimeline> t = timeline();
    const std::optional<ShowcaseScreenKind> own =
        t ? std::optional(showcaseScreenKind(sourceOf(t->settings))) : std::nullopt;
    // Going back to the kind already committed clears the note instead of storing it. With a
    // picture on the screen, choosing Video makes video pending, and choosing Picture again
    // removes the entry, so the well shows the committed picture once more.
    pending.set(_slot, own == kind ? std::nullopt : std::optional(kind));
}

void ShowcaseScreenSourceCard::pickFile(ShowcaseScreenKind kind) {
    ShowcaseScreenFilePick pick = _providers.read(showcaseScreenFilePickProvider);
    // The coroutine is started and left to run. It takes its values as parameters, because
    // captures would not outlive this temporary lambda. The kind is the one clicked, whatever the
    // card shows by the time the dialog closes.
    [](QPointer<ShowcaseScreenSourceCard> self, ShowcaseScreenFilePick pick, ShowcaseScreenKind kind) -> Task<void> {
        Task<std::optional<std::string>> picking = pick(kind);
        const std::optional<std::string> path = co_await picking;
        // An empty result leaves everything as it was, including the pending kind; a result that
        // arrives after the card is gone is dropped.
        if (path && self) self->useFile(kind, *path);
    }(QPointer<ShowcaseScreenSourceCard>(this), pick, kind);
}

// The pending kind is cleared here because it takes precedence over the source in rebuild(): left
// in place, it would go on deciding which tile and well are shown after the file is committed.
void ShowcaseScreenSourceCard::useFile(ShowcaseScreenKind kind, const std::string& path) {
    _providers.notifier(showcaseScreenPendingKindsProvider).set(_slot, std::nullopt);
    _providers.notifier(showcaseRecentMediaProvider).add(ShowcaseRecentKind::screen, path);
    // The slot is copied so that the edit below holds plain values and nothing of the card. The
    // file's path is passed a second time for a picture only; a video passes nullopt there.
    const ShowcaseScreenSlot slot = _slot;
    (void)commitShowcaseScreenMedia(
        _providers, this, ShowcaseScreenChoice(_providers, {slot}),
        [kind, path, slot](const ShowcaseTimeline& t) { return showcaseWithScreenMedia(t, kind, path, slot); },
        kind == ShowcaseScreenKind::picture ? std::optional(path) : std::nullopt);
}

// Enters the picture among the recent icons and then makes it the app's icon in the settings. Both
// the chooser and the icon well's file callback end here.
void ShowcaseScreenSourceCard::setOwnIcon(const std::string& path) {
    _providers.notifier(showcaseRecentMediaProvider).add(ShowcaseRecentKind::icon, path);
    commitSettings([&path](const ShowcaseSettings& s) {
        ShowcaseSettings next = s;
        next.iconImage = path;
        return next;
    });
}

void ShowcaseScreenSourceCard::chooseOwnIcon() {
    ShowcaseOwnIconPick pick = _providers.read(showcaseOwnIconPickProvider);
    [](QPointer<ShowcaseScreenSourceCard> self, ShowcaseOwnIconPick pick) -> Task<void> {
        Task<std::optional<std::string>> picking = pick();
        const std::optional<std::string> path = co_await picking;
        if (path && self) self->setOwnIcon(*path);
    }(QPointer<ShowcaseScreenSourceCard>(this), pick);
}

// Replaces the whole list of neighbour icons. Only paths that were not in it before join the
// recent icons: going from {a, b} to {b, a, c} adds just c, and a removal or a new order adds
// nothing.
void ShowcaseScreenSourceCard::setDecoys(const std::vector<std::string>& paths) {
    const std::optional<ShowcaseTimeline> t = timeline();
    const std::vector<std::string> current = t ? t->settings.decoyIcons : std::vector<std::string>{};
    for (const std::string& path : paths)
        if (!path.empty() && std::find(current.begin(), current.end(), path) == current.end())
            _providers.notifier(showcaseRecentMediaProvider).add(ShowcaseRecentKind::icon, path);
    commitSettings(
        [&paths](const ShowcaseSettings& s) { return s.copyWith(ShowcaseSettingsChange{.decoyIcons = paths}); });
}

void ShowcaseScreenSourceCard::chooseDecoyIcons() {
    ShowcaseDecoyIconsPick pick = _providers.read(showcaseDecoyIconsPickProvider);
    [](QPointer<ShowcaseScreenSourceCard> self, ShowcaseDecoyIconsPick pick) -> Task<void> {
        Task<std::optional<std::vector<std::string>>> picking = pick();
        const std::optional<std::vector<std::string>> picked = co_await picking;
        if (!picked || picked->empty() || !self) co_return;
        // The list is read after the dialog has closed, not before it opened, so that icons
        // changed in the meantime are not overwritten.
        const std::optional<ShowcaseTimeline> t = self->timeline();
        const std::vector<std::string> current = t ? t->settings.decoyIcons : std::vector<std::string>{};
        const std::vector<std::string> next = ShowcaseIconGridWell::added(current, *picked);
        // An unchanged length is taken to mean that nothing was added, and then no edit is
        // committed.
        if (next.size() != current.size()) self->setDecoys(next);
    }(QPointer<ShowcaseScreenSourceCard>(this), pick);
}

// Throws away the rows and lays them out again from the current state. Nothing is updated in
// place, so a callback made here may copy values from this pass and rely on the next pass to renew
// them.
void ShowcaseScreenSourceCard::rebuild() {
    if (_build->road().gestureHeld()) {
        // A rebuild would destroy the Start row being dragged; try again once the drag is over.
        QTimer::singleShot(50, this, [this] { rebuild(); });
        return;
    }
    if (_content) {
        // This can run from a callback of a widget inside the old content, so deletion waits for
        // the event loop. Hiding it now keeps the old and the new rows from showing together until
        // then.
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(_body);
    _rows->addWidget(_content);
    auto* rows = new QVBoxLayout(_content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);

    const std::optional<ShowcaseTimeline> t = timeline();
    // Without a timeline the card keeps an empty, hidden content widget, which the next rebuild
    // replaces like any other.
    if (!t) {
        _content->hide();
        return;
    }
    // This reference, and the source taken from it, point into the local timeline t and end with
    // this call. The callbacks below therefore copy what they need.
    const ShowcaseSettings& settings = t->settings;
    const ShowcaseScreenSource& source = sourceOf(settings);
    const ShowcaseScreenKind sourceKind = showcaseScreenKind(source);
    const auto& pendingKinds = _providers.read(showcaseScreenPendingKindsProvider);
    const auto pendingAt = pendingKinds.find(_slot);
    // A pending kind wins over the committed one, but only for the tiles and the media well. The
    // icon and clip rows further down follow the committed source: with a home screen committed
    // and Picture pending, the empty picture well stands above the icon rows.
    const ShowcaseScreenKind shown = pendingAt != pendingKinds.end() ? pendingAt->second : sourceKind;
    const bool outer = _slot == ShowcaseScreenSlot::outer;

    const auto tile = [](ShowcaseScreenKind kind, const char* label, const char* tooltip, ShowcaseSourceGlyph glyph) {
        return ShowcaseSourceTile<ShowcaseScreenKind>{
            kind,
            localized(label),
            std::nullopt,
            [glyph](QPainter& painter, const QRectF& box, const QColor& colour) {
                // The glyph is captured by value because painting happens long after this helper
                // has returned.
                paintShowcaseSourceGlyph(painter, box, glyph, 20, colour);
            },
            localized(tooltip),
            QSizeF(20, 20)};
    };
    std::vector<ShowcaseSourceTile<ShowcaseScreenKind>> tiles{
        tile(ShowcaseScreenKind::appIcon, "App icon", "A home screen with your icon on it",
             ShowcaseSourceGlyph::appIcon),
        tile(ShowcaseScreenKind::picture, "Picture", "A screenshot or any picture on the screen",
             ShowcaseSourceGlyph::picture)};
    // The video tile stays when video is the kind shown, even if it cannot be played here, so the
    // selected kind still has a tile.
    if (showcaseCanPlayScreenVideo() || shown == ShowcaseScreenKind::video)
        tiles.push_back(tile(ShowcaseScreenKind::video, "Video", "A screen recording that plays with the video",
                             ShowcaseSourceGlyph::video));
    QPointer<ShowcaseScreenSourceCard> self(this);
    rows->addWidget(makeShowcaseSourceTiles<ShowcaseScreenKind>(_providers, 64, tiles, shown, showcaseScreenKindText,
                                                                [self](const ShowcaseScreenKind& kind) {
                                                                    if (self) self->choose(kind);
                                                                }));

    std::optional<std::string> currentFile;
    // The source holds one alternative at a time, so at most one of these two lines sets the file;
    // for a home screen it stays empty.
    if (const auto* picture = std::get_if<PictureScreen>(&source)) currentFile = picture->path;
    if (const auto* video = std::get_if<VideoScreen>(&source)) currentFile = video->path;

    std::optional<AppIconDeviceScene> scene;
    std::optional<ShowcaseCatalogEntry> entry;
    if (const std::optional<ShowcaseAssetCatalog>& catalog = _providers.read(showcaseLatestCatalogProvider)) {
        // A device id the catalog does not know gives null and leaves the entry empty. The rows
        // that need a device scene are then left out.
        if (const ShowcaseCatalogEntry* found = (*catalog)[settings.deviceId]) entry = *found;
    }
    // The scene is looked up for the main screen only, which is why the card of the outer screen
    // never shows the icon rows.
    if (entry && !outer) scene = showcaseSceneOf(*entry, settings.iconPlacement);

    if (shown != ShowcaseScreenKind::appIcon) {
        const bool video = shown == ShowcaseScreenKind::video;
        ShowcaseMediaWellOptions well;
        well.kind = video ? ShowcaseMediaKind::video : ShowcaseMediaKind::picture;
        // The file is shown only under its own kind. With a video committed and Picture pending,
        // the picture well stays empty instead of receiving the video's path.
        if (shown == sourceKind) well.path = currentFile;
        well.extensions = video ? videoExtensions() : pictureExtensions();
        well.aspectRatio = 1.6;
        well.onChoose = [self, shown] {
            if (self) self->pickFile(shown);
        };
        well.onFile = [self, shown](const std::string& path) {
            if (self) self->useFile(shown, path);
        };
        well.onRefused = video ? showShowcaseNotAVideoNotice : showShowcaseNotAPictureNotice;
        // Removing the file goes through the same path as clicking the App icon tile: the pending
        // kind is cleared and a home screen is committed.
        well.onRemove = [self] {
            if (self) self->choose(ShowcaseScreenKind::appIcon);
        };
        rows->addWidget(new ShowcaseMediaWell(_providers, std::move(well)));

        ShowcaseRecentRowOptions recent;
        const std::set<std::string>& allowed = video ? videoExtensions() : pictureExtensions();
        // Pictures and videos share one recent list, so it is filtered by the extensions of the
        // kind shown. The committed file is skipped, as it is already on the screen; without one,
        // no path is left out by that test.
        for (const std::string& path : _providers.read(showcaseRecentMediaProvider).screen)
            if (path != currentFile && allowed.count(showcaseExtensionOf(path))) recent.paths.push_back(path);
        recent.onPick = [self, shown](const std::string& path) {
            if (self) self->useFile(shown, path);
        };
        recent.isVideo = [](const std::string& path) { return videoExtensions().count(showcaseExtensionOf(path)) > 0; };
        rows->addWidget(named(new ShowcaseRecentRow(_providers, std::move(recent)), "showcase-screen-recent"));
    }

    // Asks the committed source, not the kind shown, so these rows stay while another kind is only
    // pending.
    const bool sourceIsHome = std::holds_alternative<AppIconScreen>(source);
    if (sourceIsHome && scene) {
        ShowcaseIconWellOptions icon;
        icon.path = settings.iconImage;
        icon.extensions = pictureExtensions();
        icon.onChoose = [self] {
            if (self) self->chooseOwnIcon();
        };
        icon.onFile = [self](const std::string& path) {
            if (self) self->setOwnIcon(path);
        };
        icon.onRefused = showShowcaseNotAPictureNotice;
        icon.onRemove = [self] {
            if (self)
                self->commitSettings([](const ShowcaseSettings& s) {
                    ShowcaseSettings next = s;
                    // Resetting the optional takes the user's picture away altogether; an empty
                    // path would still count as a value.
                    next.iconImage.reset();
                    return next;
                });
        };
        // The name field is an optional part supplied by whoever creates the card. An empty
        // function leaves the well without one.
        if (_parts.appNameField) icon.nameField = _parts.appNameField(_providers);
        auto* iconWell = new ShowcaseIconWell(_providers, std::move(icon));
        auto* iconRow = new PropertyRow(_providers, localized(QStringLiteral("Your icon")), iconWell);
        explainRow(_providers, iconRow,
                   localized(QStringLiteral("A picture of your app icon, shown in place of this one")));
        rows->addWidget(iconRow);

        ShowcaseRecentRowOptions recentIcons;
        for (const std::string& path : _providers.read(showcaseRecentMediaProvider).icons)
            if (path != settings.iconImage) recentIcons.paths.push_back(path);
        recentIcons.square = true;
        recentIcons.onPick = [self](const std::string& path) {
            if (self) self->setOwnIcon(path);
        };
        rows->addWidget(
            named(new ShowcaseRecentRow(_providers, std::move(recentIcons)), "showcase-screen-recent-icons"));

        // A placement is stored as a pair, so each of the two rows below writes its own new side
        // together with the other's present one. With the icon right in the grid and left in the
        // dock, choosing Left for the grid writes {left, left} and the dock side is kept.
        const ShowcaseSide grid = gridSideOf(*scene);
        const ShowcaseSide dock = dockSideOf(*scene);
        // A negative column means the scene has no place for the icon in the grid, so there is no
        // side to choose. The dock row below is left out by the same rule.
        if (scene->slotColumn >= 0) {
            PropertyRow* row = makePropertySegmented(_providers, localized(QStringLiteral("Grid")), sideLabels(),
                                                     grid == ShowcaseSide::left ? 0 : 1, [self, dock](int index) {
                                                         if (!self) return;
                                                         const ShowcaseSide side =
                                                             index == 0 ? ShowcaseSide::left : ShowcaseSide::right;
                                                         self->commitSettings([side, dock](const ShowcaseSettings& s) {
                                                             ShowcaseSettings next = s;
                                                             next.iconPlacement = ShowcaseIconPlacement{side, dock};
                                                             return next;
                                                         });
                                                     });
            explainRow(_providers, row, localized(QStringLiteral("Which side of its row the icon sits on")));
            rows->addWidget(named(row, "showcase-screen-grid-side"));
        }
        if (scene->dockSlot >= 0) {
            PropertyRow* row = makePropertySegmented(_providers, localized(QStringLiteral("Dock")), sideLabels(),
                                                     dock == ShowcaseSide::left ? 0 : 1, [self, grid](int index) {
                                                         if (!self) return;
                                                         const ShowcaseSide side =
                                                             index == 0 ? ShowcaseSide::left : ShowcaseSide::right;
                                                         self->commitSettings([side, grid](const ShowcaseSettings& s) {
                                                             ShowcaseSettings next = s;
                                                             next.iconPlacement = ShowcaseIconPlacement{grid, side};
                                                             return next;
                                                         });
                                                     });
            explainRow(_providers, row, localized(QStringLiteral("Which side of the dock the icon sits on")));
            rows->addWidget(named(row, "showcase-screen-dock-side"));
        }

        std::vector<TessarynDropdownOption> styles;
        // The order of this list is the order of the dropdown. The option value comes from
        // decoyStyleValue() and only the label is translated.
        for (const auto& [style, label] :
             {std::pair{ShowcaseDecoyStyle::colourful, "Colourful"},
              std::pair{ShowcaseDecoyStyle::monochrome, "Monochrome"}, std::pair{ShowcaseDecoyStyle::dark, "Dark"},
              std::pair{ShowcaseDecoyStyle::none, "None"}})
            styles.push_back({decoyStyleValue(style), localized(QString::fromLatin1(label)), {}, {}, true, {}});
        auto* dropdown = new TessarynDropdown(
            _providers, decoyStyleValue(settings.decoyStyle), std::move(styles), [self](const QString& value) {
                if (!self) return;
                // Finds the style whose key equals the chosen value; a value that matches none
                // would leave colourful.
                ShowcaseDecoyStyle style = ShowcaseDecoyStyle::colourful;
                for (ShowcaseDecoyStyle s : {ShowcaseDecoyStyle::colourful, ShowcaseDecoyStyle::monochrome,
                                             ShowcaseDecoyStyle::dark, ShowcaseDecoyStyle::none})
                    if (decoyStyleValue(s) == value) style = s;
                self->commitSettings([style](const ShowcaseSettings& s) {
                    ShowcaseSettings next = s;
                    next.decoyStyle = style;
                    return next;
                });
            });
        rows->addWidget(named(new PropertyRow(_providers, localized(QStringLiteral("Neighbours")), dropdown, nullptr,
                                              localized(QStringLiteral("The other apps around your icon"))),
                              "showcase-screen-decoy-style"));

        rows->addWidget(new PropertyGroupLabel(_providers, localized(QStringLiteral("Your apps"))));
        ShowcaseIconGridWellOptions grid_;
        grid_.icons = settings.decoyIcons;
        // Copies the stored names into the well's own map, keyed by the icon's path.
        for (const auto& [path, name] : settings.decoyNames.entries()) grid_.names[path] = name;
        grid_.extensions = pictureExtensions();
        grid_.onAdd = [self] {
            if (self) self->chooseDecoyIcons();
        };
        grid_.onChanged = [self](const std::vector<std::string>& paths) {
            if (self) self->setDecoys(paths);
        };
        grid_.onRefused = showShowcaseNotAPictureNotice;
        grid_.onRename = [self](const std::string& path, const std::string& name) {
            if (!self) return;
            self->commitSettings(
                [&path, &name](const ShowcaseSettings& s) {
                    // Starts from the names in the timeline being edited, so renaming one app
                    // keeps the names of the others. The edit also has a label of its own, which
                    // tells it apart from the other settings edits here.
                    ShowcaseDecoyNames names = s.decoyNames;
                    names.set(path, name);
                    return s.copyWith(ShowcaseSettingsChange{.decoyNames = names});
                },
                QStringLiteral("App name"));
        };
        rows->addWidget(new ShowcaseIconGridWell(_providers, std::move(grid_)));
    }

    // A device that is missing from the catalog counts as having no hinge.
    const bool hinge = entry && entry->hinge.has_value();
    // The wallpaper is offered on the main screen's card only. It is there when the main screen is
    // a home screen, or when a hinged device shows one on its outer screen: with a video inside
    // and a home screen outside, the picker still appears on this card.
    if (!outer && (sourceIsHome || (hinge && std::holds_alternative<AppIconScreen>(settings.outerScreen))) &&
        _parts.wallpaperPicker) {
        // The picker may decline by returning null, and then no row is added.
        if (QWidget* picker = _parts.wallpaperPicker(*_build))
            rows->addWidget(named(picker, "showcase-screen-wallpaper"));
    }

    // These rows belong to the committed clip. They are missing while a video is only pending, and
    // they stay when another kind is pending over a committed video.
    if (const auto* video = std::get_if<VideoScreen>(&source)) {
        const ShowcaseScreenSlot slot = _slot;
        const VideoScreen clip = *video;
        ShowcaseScrubRow start;
        start.label = localized(QStringLiteral("Start"));
        start.value = static_cast<double>(clip.startMs) / 1000.0;
        // The slot and the clip are copied, as the row goes on writing after this call has ended
        // and without going through the card. A write puts the new start into the clip as it was
        // when the row was built, so path and end behaviour come from that copy.
        start.write = [slot, clip](const ShowcaseTimeline& timeline, double seconds) {
            VideoScreen next = clip;
            // Rounds to the nearest millisecond, so a product that falls a hair short of a whole
            // number does not lose one: 4.2 s becomes 4200. A negative start becomes 0. The
            // template argument is spelled out because llround returns long long, which need not
            // be the same type as int64_t.
            next.startMs = std::max<int64_t>(0, std::llround(seconds * 1000.0));
            ShowcaseSettings settings = timeline.settings;
            (slot == ShowcaseScreenSlot::outer ? settings.outerScreen : settings.screen) = next;
            return timeline.copyWith(settings);
        };
        start.commitLabel = localized(QStringLiteral("Screen")).toStdString();
        start.min = 0;
        // The row works in seconds while the clip stores milliseconds, so the range is 0 to 10
        // minutes in steps of 100 ms.
        start.max = 600;
        start.step = 0.1;
        start.decimals = 1;
        start.unit = QStringLiteral("s");
        start.tooltip = localized(QStringLiteral("Where in the clip the video begins"));
        start.objectName = QStringLiteral("showcase-screen-start");
        rows->addWidget(_build->scrub(start));

        PropertyRow* end = makePropertySegmented(_providers, localized(QStringLiteral("At the end")),
                                                 {localized(QStringLiteral("Loop")), localized(QStringLiteral("Hold"))},
                                                 clip.end == ShowcaseClipEnd::loop ? 0 : 1, [self, clip](int index) {
                                                     if (!self) return;
                                                     // Changes the end behaviour on a copy of the clip,
                                                     // so its path and start time go back unchanged with
                                                     // the commit.
                                                     VideoScreen next = clip;
                                                     next.end =
                                                         index == 0 ? ShowcaseClipEnd::loop : ShowcaseClipEnd::hold;
                                                     self->commit(next);
                                                 });
        rows->addWidget(named(end, "showcase-screen-end"));
    }
}

// Returns a factory that keeps its own copy of the parts, so one set can serve several cards and
// need not outlive this call.
std::function<QWidget*(ShowcaseInspectorBuild&, bool)> showcaseScreenSourceCardWith(
    ShowcaseScreenSourceCardParts parts) {
    return [parts](ShowcaseInspectorBuild& build, bool outerScreen) -> QWidget* {
        std::optional<QString> title;
        // A title is given only when the build folds and its device has a hinge, since the two
        // screens then have to be told apart. Otherwise it stays empty and the card's constructor
        // falls back to "Screen".
        if (build.folds() && build.device() && build.device()->hinge)
            title = localized(outerScreen ? QStringLiteral("Outer screen") : QStringLiteral("Inner screen"));
        return new ShowcaseScreenSourceCard(build, outerScreen ? ShowcaseScreenSlot::outer : ShowcaseScreenSlot::main,
                                            title, parts);
    };
}

QWidget* showcaseScreenSourceCard(ShowcaseInspectorBuild& build, bool outerScreen) {
    // With empty parts the card has neither the app name field nor the wallpaper picker; rebuild()
    // tests both functions before calling them.
    return showcaseScreenSourceCardWith({})(build, outerScreen);
}

}  // namespace vd
