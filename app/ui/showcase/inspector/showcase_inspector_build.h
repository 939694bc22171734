// What one build of the Showcase inspector gives the card builders: the Showcase shown, the
// playhead and the values at it, the device and environment catalog entries, the palette, the
// edit road (commits, live gestures, track and camera writing, scrub rows) and the card frame.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "framework/providers/provider_container.h"
#include "services/showcase/editing/showcase_track_id.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "state/showcase/workspace/showcase_workspace_state.h"
#include "ui/showcase/inspector/showcase_inspector_card.h"
#include "ui/showcase/inspector/showcase_inspector_edit_road.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QWidget;

namespace vd {

class PropertyRow;

// The values that the rows show: each track sampled at the playhead, the viewport's pending
// camera, lens and blur winning over the timeline's.
struct ShowcaseInspectorValues {
    int64_t t = 0;
    ShowcasePendingCamera camera{};
    ShowcaseLensKey lens{};
    ShowcaseBlurKey blur{};
    ShowcasePoseKey pose{};
    ShowcaseIconKey icon{};
    ShowcaseBackdropKey backdrop{};
};

ShowcaseInspectorValues showcaseInspectorValuesAt(const ShowcaseTimeline& timeline,
                                                  const ShowcaseWorkspaceState& workspace);

// What of the playhead the cards of one build show: the values they read and the tracks whose key
// diamond they carry. Cards that read the playhead itself follow every move of it.
struct ShowcasePlayheadReads {
    bool time = false;
    bool camera = false;
    bool lens = false;
    bool blur = false;
    bool pose = false;
    bool icon = false;
    bool backdrop = false;
    std::set<ShowcaseTrackId> diamonds{};
};

// Whether cards that read `reads` at `before` show the same at `now` of the same Showcase.
bool showcaseShowsTheSame(const ShowcasePlayheadReads& reads, const ShowcaseInspectorValues& before,
                          const ShowcaseInspectorValues& now, const ShowcaseTimeline& timeline);

// The options of a scrub row. `write(showcase, v)` returns the Showcase with the row's value v.
struct ShowcaseScrubRow {
    QString label;
    double value = 0;
    std::function<ShowcaseTimeline(const ShowcaseTimeline&, double)> write;
    std::string commitLabel;
    double min = 0;
    double max = 1;
    double step = 1;
    int decimals = 0;
    QString unit{};
    std::optional<QString> tooltip{};
    std::optional<QString> objectName{};
    // Replaces the road's end (one step `commitLabel`) at release and when the row is destroyed
    // mid-drag.
    std::function<void()> end{};
};

class ShowcaseInspectorBuild {
  public:
    ShowcaseInspectorBuild(ProviderContainer& providers, std::shared_ptr<ShowcaseInspectorEditRoad> road,
                           ShowcaseTimeline showcase, ShowcaseInspectorValues values,
                           std::optional<ShowcaseCatalogEntry> device, std::optional<ShowcaseCatalogEntry> environment,
                           TessarynPalette palette);

    ProviderContainer& providers() const { return _providers; }
    // The Showcase this build shows.
    const ShowcaseTimeline& showcase() const { return *_showcase; }
    // The same, for the handlers a card keeps: a long timeline is megabytes, too many to copy into
    // every handler of every card.
    std::shared_ptr<const ShowcaseTimeline> held() const { return _showcase; }
    const ShowcaseSettings& settings() const { return _showcase->settings; }
    // The values at the playhead; each read is noted in playheadReads().
    int64_t t() const {
        _reads.time = true;
        return _values.t;
    }
    const ShowcaseInspectorValues& values() const {
        _reads.time = true;
        return _values;
    }
    const ShowcasePendingCamera& camera() const {
        _reads.camera = true;
        return _values.camera;
    }
    const ShowcaseLensKey& lens() const {
        _reads.lens = true;
        return _values.lens;
    }
    const ShowcaseBlurKey& blur() const {
        _reads.blur = true;
        return _values.blur;
    }
    const ShowcasePoseKey& pose() const {
        _reads.pose = true;
        return _values.pose;
    }
    const ShowcaseIconKey& icon() const {
        _reads.icon = true;
        return _values.icon;
    }
    const ShowcaseBackdropKey& backdrop() const {
        _reads.backdrop = true;
        return _values.backdrop;
    }
    const ShowcasePlayheadReads& playheadReads() const { return _reads; }
    // None when the catalog does not know the settings' device / environment.
    const std::optional<ShowcaseCatalogEntry>& device() const { return _device; }
    const std::optional<ShowcaseCatalogEntry>& environment() const { return _environment; }
    bool folds() const { return _device && _device->hinge.has_value(); }
    bool isLaptop() const { return _device && _device->lidRig.has_value(); }
    const TessarynPalette& palette() const { return _palette; }

    // The edit road (one per inspector, shared by every build).
    ShowcaseInspectorEditRoad& road() const { return *_road; }
    std::shared_ptr<ShowcaseInspectorEditRoad> roadHandle() const { return _road; }
    int64_t at() const { return _road->at(); }
    std::optional<ShowcaseTimeline> current() const { return _road->current(); }
    void change(const ShowcaseTimeline& next, const std::string& label) const { _road->change(next, label); }
    std::optional<ShowcaseTimeline> start() const { return _road->start(); }
    void end(const std::string& label) const { _road->end(label); }
    ShowcaseTimeline writeTrack(const ShowcaseTimeline& timeline, ShowcaseTrackId track,
                                const ShowcaseKeyValue& value) const {
        return _road->writeTrack(timeline, track, value);
    }
    ShowcaseTimeline writeCamera(
        const ShowcaseTimeline& timeline,
        const std::function<ShowcasePendingCamera(const ShowcasePendingCamera&)>& change) const {
        return _road->writeCamera(timeline, change);
    }
    ShowcasePendingCamera cameraNow(const ShowcaseTimeline& timeline) const { return _road->cameraNow(timeline); }
    double foldAngleAt(const ShowcaseTimeline& timeline, double tMs) const { return _road->foldAngleAt(timeline, tMs); }
    static ShowcaseSettings lit(ShowcaseSettings settings) {
        return ShowcaseInspectorEditRoad::lit(std::move(settings));
    }

    // Handlers of a continuous control (a colour, a slider) that end their gesture also when the
    // control is destroyed mid-drag. Call start/change/end of the returned object; bind it to the
    // control with `guardGesture`.
    struct Gesture {
        std::function<void()> start;
        std::function<void(const std::function<ShowcaseTimeline(const ShowcaseTimeline&)>&)> change;
        std::function<void()> end;
    };
    Gesture gesture(QWidget* control, const std::string& commitLabel) const;

    // A scrub row on the edit road: start → the gesture, each value → a live write of
    // write(current Showcase, v), end → one step. Destroyed mid-drag, it ends its gesture.
    PropertyRow* scrub(const ShowcaseScrubRow& row) const;
    PropertyRow* scrub(const QString& label, double value,
                       std::function<ShowcaseTimeline(const ShowcaseTimeline&, double)> write,
                       const std::string& commitLabel, double min, double max, double step = 1, int decimals = 0,
                       const QString& unit = {}, const std::optional<QString>& tooltip = std::nullopt) const;

    // The card frame: a TessarynCard with the title, glyph and rows, placed by the placement table.
    // `track` shows that track's key diamond at the right of the header unless `trailing` is given.
    // Advanced cards fold, open when the Advanced-open set holds them.
    ShowcaseTabbedCard card(const QString& title, char32_t icon, const std::vector<QWidget*>& rows,
                            ShowcaseInspectorCard id, std::optional<ShowcaseTrackId> track = std::nullopt,
                            QWidget* trailing = nullptr) const;
    // A component with its own frame (the screen source cards), placed by the table.
    ShowcaseTabbedCard tabbed(ShowcaseInspectorCard id, QWidget* widget) const;

    // The key diamond of a track at this build's playhead.
    QWidget* diamond(ShowcaseTrackId track) const;

  private:
    ProviderContainer& _providers;
    std::shared_ptr<ShowcaseInspectorEditRoad> _road;
    std::shared_ptr<const ShowcaseTimeline> _showcase;
    ShowcaseInspectorValues _values;
    std::optional<ShowcaseCatalogEntry> _device;
    std::optional<ShowcaseCatalogEntry> _environment;
    TessarynPalette _palette;
    mutable ShowcasePlayheadReads _reads;
};

}  // namespace vd
