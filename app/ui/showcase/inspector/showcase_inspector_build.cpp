/*
 * Captures one moment of a Showcase for the inspector's cards and turns control input into edits.
 * showcaseInspectorValuesAt takes the snapshot, card builders read it through accessors that note
 * what they read, and showcaseShowsTheSame uses those notes to tell whether another playhead
 * position would alter what is displayed. Edits go the other way: a control's start, change and
 * end handlers share one GestureState and reach the edit road through it. These handlers write
 * onto the road's current Showcase, not onto the snapshot, which stays as it was when the build
 * was made.
 */
#include "ui/showcase/inspector/showcase_inspector_build.h"

#include "core/l10n/localized.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "state/showcase/scene/showcase_view_timeline.h"
#include "ui/showcase/inspector/showcase_advanced_open.h"
#include "ui/showcase/inspector/showcase_key_diamond.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_card.h"

#include <QVBoxLayout>

#include <algorithm>

namespace vd {

// Camera, lens and blur may have a pending value in the workspace, which replaces the sampled one;
// pose, icon and backdrop come from the timeline alone. With a pending lens at playhead 1200, the
// lens track is not sampled at all.
ShowcaseInspectorValues showcaseInspectorValuesAt(const ShowcaseTimeline& timeline,
                                                  const ShowcaseWorkspaceState& workspace) {
    ShowcaseInspectorValues values;
    values.t = workspace.playheadMs;
    const double t = static_cast<double>(workspace.playheadMs);
    values.camera = workspace.pendingCamera ? *workspace.pendingCamera : showcaseCameraKeyAt(timeline, t);
    values.lens = workspace.pendingLens ? *workspace.pendingLens : ShowcaseLensKey::sample(timeline.lens, t);
    values.blur = workspace.pendingBlur ? *workspace.pendingBlur : ShowcaseBlurKey::sample(timeline.blur, t);
    values.pose = ShowcasePoseKey::sample(timeline.device, t);
    values.icon = ShowcaseIconKey::sample(timeline.icon, t);
    values.backdrop = ShowcaseBackdropKey::sample(timeline.backdrop, t);
    return values;
}

// Both snapshots must belong to `timeline`, since the diamond check looks up the old and the new
// time in that one timeline.
bool showcaseShowsTheSame(const ShowcasePlayheadReads& reads, const ShowcaseInspectorValues& before,
                          const ShowcaseInspectorValues& now, const ShowcaseTimeline& timeline) {
    if (reads.time && before.t != now.t) return false;
    // An unread part counts as equal whatever its values, so a card that shows just the lens is
    // not affected by a moving camera.
    const auto same = [](bool read, const auto& a, const auto& b) { return !read || a == b; };
    return same(reads.camera, before.camera, now.camera) && same(reads.lens, before.lens, now.lens) &&
           same(reads.blur, before.blur, now.blur) && same(reads.pose, before.pose, now.pose) &&
           same(reads.icon, before.icon, now.icon) && same(reads.backdrop, before.backdrop, now.backdrop) &&
           std::all_of(reads.diamonds.begin(), reads.diamonds.end(), [&](ShowcaseTrackId track) {
               // A diamond depends on whether its track is keyed at the playhead, not on the time
               // itself. With a single key at 5000, a move from 1000 to 2000 leaves it alike,
               // while a move from 2000 to 5000 does not.
               return showcaseTrackKeyedAt(timeline, track, before.t) == showcaseTrackKeyedAt(timeline, track, now.t);
           });
}

// The timeline moves into a shared const object, so a handler that took held() can still read it
// after this build is gone.
ShowcaseInspectorBuild::ShowcaseInspectorBuild(ProviderContainer& providers,
                                               std::shared_ptr<ShowcaseInspectorEditRoad> road,
                                               ShowcaseTimeline showcase, ShowcaseInspectorValues values,
                                               std::optional<ShowcaseCatalogEntry> device,
                                               std::optional<ShowcaseCatalogEntry> environment, TessarynPalette palette)
    : _providers(providers),
      _road(std::move(road)),
      _showcase(std::make_shared<const ShowcaseTimeline>(std::move(showcase))),
      _values(std::move(values)),
      _device(std::move(device)),
      _environment(std::move(environment)),
      _palette(std::move(palette)) {}

namespace {

// The gesture of one control: held from its start to its end. A control destroyed while its
// gesture runs (its card hidden, the inspector rebuilt from outside) ends the gesture, so no later
// edit is written live without an undo step.
struct GestureState {
    // Weak, so a control that outlives the inspector does not keep the road alive; finish() then
    // has no road to end.
    std::weak_ptr<ShowcaseInspectorEditRoad> road;
    std::string label;
    bool active = false;
    std::function<void()> end{};

    void finish() {
        // Cleared before the end runs: if ending the gesture destroys the control, the destroy
        // handler finds it inactive and does not end it twice.
        active = false;
        // A custom end replaces the road's end completely, so it must also close the gesture that
        // start() opened on the road.
        if (end) {
            end();
            return;
        }
        if (const auto held = road.lock()) held->end(label);
    }
};

// The connection holds a share of the state, which therefore outlives the control's own handlers.
// The signal comes from the QObject destructor, when the widget part is already gone, so the
// handler touches the state and not the control.
void endOnDestroy(QWidget* control, const std::shared_ptr<GestureState>& state) {
    QObject::connect(control, &QObject::destroyed, [state] {
        if (state->active) state->finish();
    });
}

}  // namespace

ShowcaseInspectorBuild::Gesture ShowcaseInspectorBuild::gesture(QWidget* control,
                                                                const std::string& commitLabel) const {
    // `end` stays empty here, so finish() closes the gesture on the road with `commitLabel`.
    auto state = std::make_shared<GestureState>(GestureState{_road, commitLabel, false});
    // Without a control nothing ends an interrupted gesture; the caller must then call `end`
    // itself.
    if (control) endOnDestroy(control, state);
    Gesture g;
    g.start = [state] {
        const auto road = state->road.lock();
        if (!road) return;
        state->active = true;
        road->start();
    };
    g.change = [state](const std::function<ShowcaseTimeline(const ShowcaseTimeline&)>& write) {
        const auto road = state->road.lock();
        if (!road) return;
        // Reads the Showcase anew for each value, so a live write builds on the one before it.
        // With no Showcase open the value is dropped.
        if (const std::optional<ShowcaseTimeline> current = road->current())
            road->change(write(*current), state->label);
    };
    g.end = [state] { state->finish(); };
    return g;
}

// The row's handlers and the destroy guard share one state. A change without a start before it
// finds no gesture held on the road and becomes its own undo step.
PropertyRow* ShowcaseInspectorBuild::scrub(const ShowcaseScrubRow& row) const {
    auto state = std::make_shared<GestureState>(GestureState{_road, row.commitLabel, false, row.end});
    ScrubInputOptions options;
    options.label = row.label;
    options.value = row.value;
    options.range = ScrubRange{row.min, row.max, row.step};
    options.decimals = row.decimals;
    options.unit = row.unit;
    options.onChangeStart = [state] {
        if (const auto road = state->road.lock()) {
            state->active = true;
            road->start();
        }
    };
    // `write` is copied because `row` may be a local that is gone when the user drags, as in the
    // overload below.
    options.onChanged = [state, write = row.write](double v) {
        const auto road = state->road.lock();
        if (!road) return;
        if (const std::optional<ShowcaseTimeline> current = road->current())
            road->change(write(*current, v), state->label);
    };
    // The final value is ignored: the last live write already put it into the current Showcase,
    // which the road commits.
    options.onChangeEnd = [state](double) { state->finish(); };
    PropertyRow* made = makePropertyScrub(_providers, std::move(options), nullptr, row.tooltip);
    if (row.objectName) made->setObjectName(*row.objectName);
    endOnDestroy(made, state);
    return made;
}

// Sets neither an object name nor a custom end, so the gesture closes through the road.
PropertyRow* ShowcaseInspectorBuild::scrub(const QString& label, double value,
                                           std::function<ShowcaseTimeline(const ShowcaseTimeline&, double)> write,
                                           const std::string& commitLabel, double min, double max, double step,
                                           int decimals, const QString& unit,
                                           const std::optional<QString>& tooltip) const {
    ShowcaseScrubRow row;
    row.label = label;
    row.value = value;
    row.write = std::move(write);
    row.commitLabel = commitLabel;
    row.min = min;
    row.max = max;
    row.step = step;
    row.decimals = decimals;
    row.unit = unit;
    row.tooltip = tooltip;
    return scrub(row);
}

QWidget* ShowcaseInspectorBuild::diamond(ShowcaseTrackId track) const {
    // Noted even though this method is const, so that showcaseShowsTheSame later compares the
    // keyed state of this track.
    _reads.diamonds.insert(track);
    // Takes `_values.t` directly: going through t() would mark the time as read, and then any
    // playhead move would count as a visible change.
    return new ShowcaseKeyDiamond(_road, track, *_showcase, _values.t, _palette);
}

ShowcaseTabbedCard ShowcaseInspectorBuild::card(const QString& title, char32_t icon, const std::vector<QWidget*>& rows,
                                                ShowcaseInspectorCard id, std::optional<ShowcaseTrackId> track,
                                                QWidget* trailing) const {
    const ShowcaseCardPlacement placement = showcaseCardPlacement(id);
    auto* body = new QWidget();
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    // Null entries are skipped, so a builder can pass nullptr for a row that does not apply.
    for (QWidget* row : rows)
        if (row) stack->addWidget(row);

    TessarynCardOptions options;
    options.title = title;
    options.headerIcon = icon;
    options.decoration = TessarynDesignTokens::cardDecorationOf(_palette);
    if (placement.advanced) {
        ShowcaseAdvancedOpen& open = _providers.notifier(showcaseAdvancedOpenProvider);
        options.collapsible = true;
        // The open state lives in the provider and not in the card, so a rebuilt card comes back
        // as the user left it.
        options.initiallyExpanded = open.isOpen(id);
        // The handler captures the container and not `this`, because the card can outlive this
        // build; the container must outlive the card.
        ProviderContainer* providers = &_providers;
        options.onExpandedChanged = [providers, id](bool expanded) {
            providers->notifier(showcaseAdvancedOpenProvider).set(id, expanded);
        };
    }
    auto* framed = new TessarynCard(_providers, body, std::move(options));
    // Gives names such as "showcase-card-keyLight". The size is passed along because a string_view
    // does not promise a terminating zero.
    framed->setObjectName(QStringLiteral("showcase-card-") +
                          QString::fromUtf8(showcaseInspectorCardName(id).data(),
                                            static_cast<int>(showcaseInspectorCardName(id).size())));
    // `trailing` wins over `track`; the diamond is then not made and its track is not added to the
    // reads.
    if (trailing)
        framed->setTrailing(trailing);
    else if (track)
        framed->setTrailing(diamond(*track));
    return ShowcaseTabbedCard{id, placement.tab, placement.order, placement.advanced, framed};
}

ShowcaseTabbedCard ShowcaseInspectorBuild::tabbed(ShowcaseInspectorCard id, QWidget* widget) const {
    return showcaseTabbedCard(id, widget);
}

}  // namespace vd
