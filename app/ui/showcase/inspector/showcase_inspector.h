// The Showcase inspector: the 320 px column that shows every setting of the Showcase and every
// track's value at the playhead as cards of rows in five tabs. Cards of other screens' modules
// come in through the card sources; an empty source shows a small placeholder card instead.
#pragma once

#include "services/showcase/timeline/showcase_timeline.h"
#include "ui/showcase/inspector/showcase_inspector_build.h"
#include "ui/showcase/inspector/showcase_inspector_card.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vd {

class ProviderContainer;
class ShowcaseInspectorTabs;

struct ShowcaseInspectorCardSources {
    std::function<std::vector<ShowcaseTabbedCard>(ShowcaseInspectorBuild&)> styleCards;
    std::function<std::vector<ShowcaseTabbedCard>(ShowcaseInspectorBuild&)> sceneCards;
    // outerScreen: the cover screen card of a folding device; else the (inner) screen card.
    std::function<QWidget*(ShowcaseInspectorBuild&, bool outerScreen)> screenSourceCard;
};

class ShowcaseInspector : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 320;

    // The seed of the next shuffle of the scene objects: by default in 1 .. 2147483647 from a
    // system-seeded generator; a host may replace it to get fixed seeds.
    static std::function<int64_t()> debugNextPropSeed;

    ShowcaseInspector(ProviderContainer& providers, ShowcaseInspectorCardSources sources = {},
                      QWidget* parent = nullptr);
    ~ShowcaseInspector() override;

    void setCardSources(ShowcaseInspectorCardSources sources);
    // Builds now instead of on the next turn of the event loop (the screen coalesces changes).
    void rebuildNow();
    // None while there is no Showcase or no catalog.
    ShowcaseInspectorTabs* tabs() const { return _tabs; }
    ShowcaseInspectorEditRoad& road() const { return *_road; }
    // The cards of the last build, placed and grouped, by tab.
    const std::vector<ShowcaseTabbedCard>& cards() const { return _built; }

  private:
    // What changed: only the playhead and pending values, or anything else.
    enum class RebuildScope { playhead, everything };
    void scheduleRebuild(RebuildScope scope = RebuildScope::everything);
    void rebuild(std::optional<ShowcaseInspectorTab> only);
    void onTimeline();
    void onTabShown(ShowcaseInspectorTab tab);
    // True when the shown tab, made anew for an earlier playhead, shows the same now.
    bool keepsShownTab();
    // All cards, or only those of one tab.
    std::vector<ShowcaseTabbedCard> makeCards(ShowcaseInspectorBuild& build, std::optional<ShowcaseInspectorTab> only);

    ProviderContainer& _providers;
    ShowcaseInspectorCardSources _sources;
    std::shared_ptr<ShowcaseInspectorEditRoad> _road;
    ShowcaseInspectorTabs* _tabs = nullptr;
    std::vector<ShowcaseTabbedCard> _built;
    bool _pending = false;
    bool _deferred = false;
    bool _playheadOnly = true;
    std::set<ShowcaseInspectorTab> _staleTabs;
    // The shown tab as its last remaking during playback left it: what its cards read of the
    // playhead, and the values they read.
    struct ShownFace {
        ShowcaseInspectorTab tab;
        ShowcasePlayheadReads reads;
        ShowcaseInspectorValues values;
    };
    std::optional<ShownFace> _shownFace;
};

}  // namespace vd
