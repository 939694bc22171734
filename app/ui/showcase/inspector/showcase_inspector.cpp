/*
 * Keeps the tabbed cards in step with the Showcase, the catalog, the playhead and the preferences.
 * Watched changes go through `scheduleRebuild`, which gathers them into one run on the next turn
 * of the event loop; that run either keeps the shown tab or calls `rebuild`, which makes the cards
 * and hands them to the tabs widget. A scheduled run makes only the shown tab and lists the others
 * in `_staleTabs` until they are shown. While a gesture is held no card is replaced, and
 * `_deferred` marks the rebuild still owed.
 */
#include "ui/showcase/inspector/showcase_inspector.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/canvas/to_qcolor.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/polyhaven/stores/showcase_polyhaven_env_id.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/showcase/inspector/showcase_advanced_open.h"
#include "ui/showcase/inspector/showcase_inspector_cards.h"
#include "ui/showcase/inspector/showcase_inspector_tabs.h"

#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <random>

namespace vd {

std::function<int64_t()> ShowcaseInspector::debugNextPropSeed = [] {
    std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive, so adding 1 gives 1 to 2147483647 and never 0.
    std::uniform_int_distribution<int64_t> below(0, 2147483646);
    return below(random) + 1;
};

namespace {

// The part of the workspace whose changes ask for a playhead rebuild only. The defaulted
// comparison covers the pending values too, so an edit that leaves the playhead in place still
// counts as a change.
struct PlayheadValues {
    int64_t playheadMs = 0;
    std::optional<ShowcasePendingCamera> camera;
    std::optional<ShowcaseLensKey> lens;
    std::optional<ShowcaseBlurKey> blur;
    bool operator==(const PlayheadValues&) const = default;
};

// The catalog is searched first, so its entry wins over an online record with the same id. The
// result is a copy, independent of the catalog and the list, and is empty when neither knows the
// id.
std::optional<ShowcaseCatalogEntry> environmentEntry(const ShowcaseAssetCatalog& catalog,
                                                     const std::string& environmentId,
                                                     const std::vector<ShowcasePolyHavenEnvRecord>& online) {
    if (const ShowcaseCatalogEntry* entry = catalog[environmentId]) return *entry;
    for (const ShowcasePolyHavenEnvRecord& record : online)
        if (showcasePolyHavenEnvId(record.assetId) == environmentId) return showcaseCatalogEntryOf(record.entry());
    return std::nullopt;
}

}  // namespace

ShowcaseInspector::ShowcaseInspector(ProviderContainer& providers, ShowcaseInspectorCardSources sources,
                                     QWidget* parent)
    : QWidget(parent), _providers(providers), _sources(std::move(sources)) {
    setObjectName(QStringLiteral("showcase-inspector"));
    // Has to exist before the watches and the first build below, as both use it.
    _road = std::make_shared<ShowcaseInspectorEditRoad>(providers, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);

    setAutoFillBackground(true);
    watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        QPalette colours = this->palette();
        colours.setColor(QPalette::Window, toQColor(TessarynDesignTokens::panelBackgroundOf(palette)));
        setPalette(colours);
        // The palette is an input of the build, so the cards are made anew as well as the
        // background recoloured.
        scheduleRebuild();
    });
    watchProvider(*this, providers, showcaseTimelineProvider,
                  [this](const std::optional<ShowcaseTimeline>&) { onTimeline(); });
    watchProvider(*this, providers, showcaseLatestCatalogProvider,
                  [this](const std::optional<ShowcaseAssetCatalog>&) { scheduleRebuild(); });
    // The one watch that asks for the playhead scope; the others ask for everything, which rules
    // out keeping the shown tab.
    watchProvider(*this, providers,
                  select(showcaseWorkspaceProvider,
                         [](const ShowcaseWorkspaceState& w) {
                             return PlayheadValues{w.playheadMs, w.pendingCamera, w.pendingLens, w.pendingBlur};
                         }),
                  [this](const PlayheadValues&) { scheduleRebuild(RebuildScope::playhead); });
    watchProvider(*this, providers, showcasePolyHavenEnvsProvider,
                  [this](const AsyncValue<std::vector<ShowcasePolyHavenEnvRecord>>&) { scheduleRebuild(); });
    watchProvider(*this, providers, showcaseAdvancedOpenProvider,
                  [this](const ShowcaseAdvancedOpenSet&) { scheduleRebuild(); });
    watchProvider(*this, providers, showcaseFoldSnapProvider, [this](bool) { scheduleRebuild(); });
    rebuildNow();
}

ShowcaseInspector::~ShowcaseInspector() {
    // The cards go first, while the edit scope can still be found through this widget: a row
    // destroyed in the middle of a drag ends its gesture with one undo step.
    unwatchAll(*this);
    // The watches are already gone, so the timeline writes of a drag that ends here do not call
    // back into this object.
    delete _tabs;
    _road->settle();
    _tabs = nullptr;
    _road->abandon();
}

void ShowcaseInspector::setCardSources(ShowcaseInspectorCardSources sources) {
    _sources = std::move(sources);
    scheduleRebuild();
}

void ShowcaseInspector::onTimeline() {
    if (_road->gestureHeld()) {
        const std::optional<ShowcaseTimeline> current = _road->current();
        if (current && current == _road->lastLive()) {
            // Our own live write: the dragged row shows its value; the rest follows at the end.
            _deferred = true;
            return;
        }
        // Before the first live write there is no last live value, and the Showcase from the start
        // of the gesture is compared instead. If that still matches, the gesture goes on and
        // `rebuild` puts off the run scheduled below.
        const std::optional<ShowcaseTimeline>& reference =
            _road->lastLive() ? _road->lastLive() : _road->gestureStart();
        // Replaced from elsewhere while a drag runs: that value wins and the drag is over.
        if (current != reference) _road->abandon();
    }
    scheduleRebuild();
}

void ShowcaseInspector::scheduleRebuild(RebuildScope scope) {
    // Done before the pending check, so that a full request arriving while a playhead run is
    // waiting still widens that run. One full request outweighs any number of playhead ones.
    if (scope == RebuildScope::everything) _playheadOnly = false;
    if (_pending) return;
    _pending = true;
    QTimer::singleShot(0, this, [this] {
        // `rebuildNow` may have run since the timer was set; it clears the flag, and nothing is
        // left to do.
        if (!_pending) return;
        // During playback only the playhead moves: the shown tab is made anew when what it shows
        // differs, and the others wait until they are shown or playback stops.
        const bool shownOnly = _playheadOnly && _tabs && _providers.read(showcaseWorkspaceProvider).playing;
        // Reset for the next round once this round's scope has been read, since requests only ever
        // clear it.
        _playheadOnly = true;
        if (shownOnly && keepsShownTab()) {
            _pending = false;
            return;
        }
        // Only the shown tab is made now; the others are made when they are shown.
        rebuild(_tabs ? std::optional<ShowcaseInspectorTab>(_tabs->shown()) : std::nullopt);
    });
}

// Rebuilding the shown tab costs tens of milliseconds of the UI thread, which then holds up the
// screen video's frames: cards that show the same at the new playhead stay, and only the tab dots
// follow it.
bool ShowcaseInspector::keepsShownTab() {
    // A face is recorded only by a build of a single tab, and it says nothing about any other tab.
    // After a full build there is none, so the first playhead run during playback makes the shown
    // tab anew.
    if (!_shownFace || _road->gestureHeld() || _shownFace->tab != _tabs->shown()) return false;
    const std::optional<ShowcaseTimeline>& showcase = _providers.read(showcaseTimelineProvider);
    if (!showcase) return false;
    const ShowcaseWorkspaceState& workspace = _providers.read(showcaseWorkspaceProvider);
    if (!showcaseShowsTheSame(_shownFace->reads, _shownFace->values, showcaseInspectorValuesAt(*showcase, workspace),
                              *showcase))
        return false;
    // The recorded face is left as it is. Later playheads are then compared with the values the
    // cards were built from, so many small differences cannot add up unseen.
    _tabs->setTimeline(*showcase, workspace.playheadMs);
    return true;
}

// Makes all tabs at once and turns a run that is already waiting into a no-op.
void ShowcaseInspector::rebuildNow() {
    _playheadOnly = true;
    rebuild(std::nullopt);
}

void ShowcaseInspector::onTabShown(ShowcaseInspectorTab tab) {
    // The run reads the shown tab when it fires, so quick switching through several stale tabs
    // builds just the last one.
    if (_staleTabs.contains(tab)) scheduleRebuild();
}

void ShowcaseInspector::rebuild(std::optional<ShowcaseInspectorTab> only) {
    _pending = false;
    // Cleared before the early returns, so an outdated face cannot keep cards that a full rebuild
    // was meant to replace.
    _shownFace.reset();
    if (_road->gestureHeld()) {
        // A rebuild would destroy the row being dragged; it runs when the gesture ends.
        _deferred = true;
        // Asks again every 50 ms for as long as the gesture is held. A rebuild that got through in
        // the meantime has cleared `_deferred`, and the retry then stops.
        QTimer::singleShot(50, this, [this] {
            if (_deferred) scheduleRebuild();
        });
        return;
    }
    _deferred = false;
    // Read in place: the build holds the one copy, which every card shares.
    const std::optional<ShowcaseTimeline>& showcase = _providers.read(showcaseTimelineProvider);
    const std::optional<ShowcaseAssetCatalog> catalog = _providers.read(showcaseLatestCatalogProvider);
    if (!showcase || !catalog) {
        // The list of built cards is emptied along with the tabs, as its pointers would refer to
        // deleted widgets. With no tabs widget, the next run makes every tab.
        delete _tabs;
        _tabs = nullptr;
        _built.clear();
        return;
    }
    const ShowcaseWorkspaceState workspace = _providers.read(showcaseWorkspaceProvider);
    std::optional<ShowcaseCatalogEntry> device;
    if (const ShowcaseCatalogEntry* entry = (*catalog)[showcase->settings.deviceId]) device = *entry;
    const AsyncValue<std::vector<ShowcasePolyHavenEnvRecord>>& online = _providers.read(showcasePolyHavenEnvsProvider);
    const std::vector<ShowcasePolyHavenEnvRecord> records =
        online.valueOrNull() ? *online.valueOrNull() : std::vector<ShowcasePolyHavenEnvRecord>{};

    // The same values feed the cards and, for a single tab, the recorded face, so the later
    // comparison starts from what the cards really showed.
    const ShowcaseInspectorValues values = showcaseInspectorValuesAt(*showcase, workspace);
    ShowcaseInspectorBuild build(_providers, _road, *showcase, values, device,
                                 environmentEntry(*catalog, showcase->settings.environmentId, records),
                                 _providers.read(tessarynPaletteProvider));
    std::vector<ShowcaseTabbedCard> cards = makeCards(build, only);

    // Group by tab in the order made, sorted by position, the Advanced heading before the first
    // Advanced card.
    std::map<ShowcaseInspectorTab, std::vector<QWidget*>> byTab;
    for (ShowcaseInspectorTab tab : kShowcaseSimpleTabs) {
        if (only && tab != *only) continue;
        std::vector<ShowcaseTabbedCard> ofTab;
        for (const ShowcaseTabbedCard& card : cards)
            if (card.tab == tab && card.widget) ofTab.push_back(card);
        std::stable_sort(ofTab.begin(), ofTab.end(),
                         [](const ShowcaseTabbedCard& a, const ShowcaseTabbedCard& b) { return a.order < b.order; });
        // Creates the entry even if the tab has no cards, so it reaches the tabs widget as an
        // empty list.
        std::vector<QWidget*>& list = byTab[tab];
        bool headed = false;
        // A plain card A followed by Advanced cards B and C gives A, heading, B, C. A plain card
        // whose order puts it after B would also stand below the heading.
        for (const ShowcaseTabbedCard& card : ofTab) {
            if (card.advanced && !headed) {
                list.push_back(makeShowcaseAdvancedHeading(build));
                headed = true;
            }
            list.push_back(card.widget);
        }
    }
    // Made on the first successful build and again after a time without a Showcase or catalog;
    // otherwise the widget stays and only its cards are exchanged.
    if (!_tabs) {
        _tabs = new ShowcaseInspectorTabs(_providers, this);
        _tabs->onShown = [this](ShowcaseInspectorTab tab) { onTabShown(tab); };
        layout()->addWidget(_tabs);
    }
    if (only) {
        // The other tabs keep cards of an earlier playhead or Showcase until they are shown.
        for (ShowcaseInspectorTab tab : kShowcaseSimpleTabs)
            if (tab != *only) _staleTabs.insert(tab);
        _staleTabs.erase(*only);
        // Entries of the tab being remade are dropped because their widgets are replaced below,
        // while those of the other tabs stay valid.
        std::vector<ShowcaseTabbedCard> kept;
        for (const ShowcaseTabbedCard& card : _built)
            if (card.tab != *only) kept.push_back(card);
        for (const ShowcaseTabbedCard& card : cards) kept.push_back(card);
        _built = kept;
        _tabs->setTabCards(*only, std::move(byTab[*only]), build.showcase(), workspace.playheadMs);
        // What the cards read of the playhead is taken from the build after `makeCards`, when the
        // reads have been made.
        _shownFace = ShownFace{*only, build.playheadReads(), values};
        return;
    }
    // Every tab is fresh after a full build, so showing one needs no further run.
    _staleTabs.clear();
    _built = cards;
    _tabs->setCards(std::move(byTab), build.showcase(), workspace.playheadMs);
}

std::vector<ShowcaseTabbedCard> ShowcaseInspector::makeCards(ShowcaseInspectorBuild& build,
                                                             std::optional<ShowcaseInspectorTab> only) {
    std::vector<ShowcaseTabbedCard> cards;
    // No tab given means all are wanted.
    const auto wanted = [&only](ShowcaseInspectorTab tab) { return !only || *only == tab; };
    const auto placeholder = [&build](ShowcaseInspectorCard id, const QString& title) {
        return build.tabbed(id, makeShowcasePlaceholderCard(build, title));
    };
    const auto addAll = [&cards](std::vector<ShowcaseTabbedCard> more) {
        for (ShowcaseTabbedCard& card : more) cards.push_back(card);
    };
    using T = ShowcaseInspectorTab;
    if (wanted(T::style)) {
        if (_sources.styleCards)
            addAll(_sources.styleCards(build));
        else
            cards.push_back(placeholder(ShowcaseInspectorCard::backdrop, localized("Style")));
        // A folding device gets two screen cards from the same source, the outer one with `true`
        // and the inner one with `false`; other devices get only the second.
        if (build.folds())
            cards.push_back(
                _sources.screenSourceCard
                    ? build.tabbed(ShowcaseInspectorCard::outerScreen, _sources.screenSourceCard(build, true))
                    : placeholder(ShowcaseInspectorCard::outerScreen, localized("Outer screen")));
        cards.push_back(_sources.screenSourceCard
                            ? build.tabbed(ShowcaseInspectorCard::screen, _sources.screenSourceCard(build, false))
                            : placeholder(ShowcaseInspectorCard::screen, localized("Screen")));
    }
    if (wanted(T::video)) cards.push_back(showcaseVideoCard(build));
    if (wanted(T::device)) cards.push_back(showcaseDeviceCard(build));
    if (wanted(T::camera)) {
        cards.push_back(showcaseCameraCard(build));
        cards.push_back(showcaseLensCard(build));
        // Present only in region mode. Changing the mode changes the timeline, and the rebuild
        // that follows adds or removes the card.
        if (build.settings().blurMode == ShowcaseBlurMode::region) cards.push_back(showcaseBlurRegionCard(build));
    }
    // Made after the device card, which decides their order only if both have the same position,
    // since the later sort is stable.
    if (wanted(T::device)) cards.push_back(showcasePoseCard(build));
    if (wanted(T::scene)) {
        if (_sources.sceneCards)
            addAll(_sources.sceneCards(build));
        else
            cards.push_back(placeholder(ShowcaseInspectorCard::environment, localized("Scene")));
    }
    if (only) {
        // A source may make a card for another tab; it is not shown this time.
        std::vector<ShowcaseTabbedCard> kept;
        // A card left out here never reaches the tabs widget that would take it in, so its widget
        // is deleted on the spot.
        for (const ShowcaseTabbedCard& card : cards) {
            if (card.tab == *only)
                kept.push_back(card);
            else
                delete card.widget;
        }
        cards = kept;
    }
    return cards;
}

}  // namespace vd
