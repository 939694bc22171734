#include "ui/showcase/inspector/showcase_inspector.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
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
    std::uniform_int_distribution<int64_t> below(0, 2147483646);
    return below(random) + 1;
};

namespace {

struct PlayheadValues {
    int64_t playheadMs = 0;
    std::optional<ShowcasePendingCamera> camera;
    std::optional<ShowcaseLensKey> lens;
    std::optional<ShowcaseBlurKey> blur;
    bool operator==(const PlayheadValues&) const = default;
};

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
    _road = std::make_shared<ShowcaseInspectorEditRoad>(providers, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);

    watchProvider(*this, providers, tessarynPaletteProvider, [this](const TessarynPalette&) { scheduleRebuild(); });
    watchProvider(*this, providers, showcaseTimelineProvider,
                  [this](const std::optional<ShowcaseTimeline>&) { onTimeline(); });
    watchProvider(*this, providers, showcaseLatestCatalogProvider,
                  [this](const std::optional<ShowcaseAssetCatalog>&) { scheduleRebuild(); });
    watchProvider(*this, providers,
                  select(showcaseWorkspaceProvider,
                         [](const ShowcaseWorkspaceState& w) {
                             return PlayheadValues{w.playheadMs, w.pendingCamera, w.pendingLens, w.pendingBlur};
                         }),
                  [this](const PlayheadValues&) { scheduleRebuild(); });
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
    delete _tabs;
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
        const std::optional<ShowcaseTimeline>& reference =
            _road->lastLive() ? _road->lastLive() : _road->gestureStart();
        // Replaced from elsewhere while a drag runs: that value wins and the drag is over.
        if (current != reference) _road->abandon();
    }
    scheduleRebuild();
}

void ShowcaseInspector::scheduleRebuild() {
    if (_pending) return;
    _pending = true;
    QTimer::singleShot(0, this, [this] {
        if (!_pending) return;
        rebuildNow();
    });
}

void ShowcaseInspector::rebuildNow() {
    _pending = false;
    if (_road->gestureHeld()) {
        // A rebuild would destroy the row being dragged; it runs when the gesture ends.
        _deferred = true;
        QTimer::singleShot(50, this, [this] {
            if (_deferred) scheduleRebuild();
        });
        return;
    }
    _deferred = false;
    const std::optional<ShowcaseTimeline> showcase = _providers.read(showcaseTimelineProvider);
    const std::optional<ShowcaseAssetCatalog> catalog = _providers.read(showcaseLatestCatalogProvider);
    if (!showcase || !catalog) {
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

    ShowcaseInspectorBuild build(_providers, _road, *showcase, showcaseInspectorValuesAt(*showcase, workspace), device,
                                 environmentEntry(*catalog, showcase->settings.environmentId, records),
                                 _providers.read(tessarynPaletteProvider));
    std::vector<ShowcaseTabbedCard> cards = makeCards(build);

    // Group by tab in the order made, sorted by position, the Advanced heading before the first
    // Advanced card.
    std::map<ShowcaseInspectorTab, std::vector<QWidget*>> byTab;
    for (ShowcaseInspectorTab tab : kShowcaseSimpleTabs) {
        std::vector<ShowcaseTabbedCard> ofTab;
        for (const ShowcaseTabbedCard& card : cards)
            if (card.tab == tab && card.widget) ofTab.push_back(card);
        std::stable_sort(ofTab.begin(), ofTab.end(),
                         [](const ShowcaseTabbedCard& a, const ShowcaseTabbedCard& b) { return a.order < b.order; });
        std::vector<QWidget*>& list = byTab[tab];
        bool headed = false;
        for (const ShowcaseTabbedCard& card : ofTab) {
            if (card.advanced && !headed) {
                list.push_back(makeShowcaseAdvancedHeading(build));
                headed = true;
            }
            list.push_back(card.widget);
        }
    }
    if (!_tabs) {
        _tabs = new ShowcaseInspectorTabs(_providers, this);
        layout()->addWidget(_tabs);
    }
    _built = cards;
    _tabs->setCards(std::move(byTab), *showcase, workspace.playheadMs);
}

std::vector<ShowcaseTabbedCard> ShowcaseInspector::makeCards(ShowcaseInspectorBuild& build) {
    std::vector<ShowcaseTabbedCard> cards;
    const auto placeholder = [&build](ShowcaseInspectorCard id, const QString& title) {
        return build.tabbed(id, makeShowcasePlaceholderCard(build, title));
    };
    const auto addAll = [&cards](std::vector<ShowcaseTabbedCard> more) {
        for (ShowcaseTabbedCard& card : more) cards.push_back(card);
    };
    if (_sources.styleCards)
        addAll(_sources.styleCards(build));
    else
        cards.push_back(placeholder(ShowcaseInspectorCard::backdrop, localized("Style")));
    if (build.folds())
        cards.push_back(_sources.screenSourceCard
                            ? build.tabbed(ShowcaseInspectorCard::outerScreen, _sources.screenSourceCard(build, true))
                            : placeholder(ShowcaseInspectorCard::outerScreen, localized("Outer screen")));
    cards.push_back(_sources.screenSourceCard
                        ? build.tabbed(ShowcaseInspectorCard::screen, _sources.screenSourceCard(build, false))
                        : placeholder(ShowcaseInspectorCard::screen, localized("Screen")));
    cards.push_back(showcaseVideoCard(build));
    cards.push_back(showcaseDeviceCard(build));
    cards.push_back(showcaseCameraCard(build));
    cards.push_back(showcaseLensCard(build));
    if (build.settings().blurMode == ShowcaseBlurMode::region) cards.push_back(showcaseBlurRegionCard(build));
    cards.push_back(showcasePoseCard(build));
    if (_sources.sceneCards)
        addAll(_sources.sceneCards(build));
    else
        cards.push_back(placeholder(ShowcaseInspectorCard::environment, localized("Scene")));
    return cards;
}

}  // namespace vd
