/*
 * Lays out the Showcase screen and drives its playback, shortcuts and export. The top bar and a
 * loading page come first; the first paint queues the renderer check, and the viewport, timeline
 * and inspector are built only once a renderer is available. Most state lives in providers:
 * actions write to their notifiers, and the watches set up in the constructor bring changes back
 * to the widgets. The members that hold the later widgets stay null until then, so code that can
 * run earlier checks them. A running export locks editing and leaves Escape as the one shortcut of
 * the screen.
 */
#include "ui/showcase/screen/showcase_screen.h"

#include "ui/showcase/inspector/showcase_inspector.h"

#include "commands/routing/undo_routing.h"
#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/export/state/showcase_export_notifier.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/edit_scope/showcase_availability.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/showcase/export_panel/showcase_export_actions.h"
#include "ui/showcase/export_panel/showcase_export_panel.h"
#include "ui/showcase/export_panel/showcase_export_pill.h"
#include "ui/showcase/presets/showcase_preset_actions.h"
#include "ui/showcase/screen/showcase_inspector_sources.h"
#include "ui/showcase/screen/showcase_unavailable_card.h"
#include "ui/showcase/screen/showcase_viewport.h"
#include "ui/showcase/screen_source/showcase_screen_media_commit.h"
#include "ui/showcase/screen_source/showcase_viewport_drop.h"
#include "ui/showcase/timeline/showcase_timeline_view.h"
#include "ui/showcase/viewport_tools/showcase_focus_commits.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/busy_spinner.h"
#include "ui/widgets/resizable_divider.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_dialog.h"
#include "ui/widgets/tessaryn_popover.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vd {
namespace {

constexpr int kTopBarHeight = 48;
constexpr int kInspectorWidth = 320;
// Timeline height when the user has not chosen one. Each extra lane that shows adds 36 to it, so
// the default is 264, 300 or 336.
constexpr double kTimelineBase = 264;
constexpr double kExtraLane = 36;
// The longest possible Showcase; End seeks here and the clamp turns it into the end.
constexpr double kLongestMs = 30000;

QWidget* placeholder(const QString& key, const QString& text, const TessarynPalette& palette, QWidget* parent) {
    auto* area = new QLabel(text, parent);
    area->setObjectName(key);
    area->setAlignment(Qt::AlignCenter);
    area->setAutoFillBackground(true);
    QPalette colours = area->palette();
    colours.setColor(QPalette::Window, argbColor(palette.backgroundRaised));
    colours.setColor(QPalette::WindowText, argbColor(palette.textMuted));
    area->setPalette(colours);
    return area;
}

// Only the thickness is fixed, at one pixel; the layout stretches the rule along its other axis.
QWidget* line(const TessarynPalette& palette, Qt::Orientation orientation, QWidget* parent) {
    auto* rule = new QWidget(parent);
    rule->setAutoFillBackground(true);
    QPalette colours = rule->palette();
    colours.setColor(QPalette::Window, argbColor(palette.border));
    rule->setPalette(colours);
    if (orientation == Qt::Horizontal)
        rule->setFixedHeight(1);
    else
        rule->setFixedWidth(1);
    return rule;
}

// The modifiers are matched exactly, so a key with Shift needs a row of its own.
ShowcaseKeyBinding bind(int key, Qt::KeyboardModifiers modifiers, std::function<void()> action) {
    return ShowcaseKeyBinding{ShowcaseKeyActivator{key, modifiers}, std::move(action)};
}

}  // namespace

// Limits the timeline's height to at least 120 and leaves 200 for the viewport when there is room.
// With 700 available the upper limit is 500, so a stored 600 gives 500, while no stored value and
// a base of 300 give 300. With 250 available the limit would be 50; raising it to 120 keeps the
// bounds in order, which std::clamp requires, and the result is 120.
double showcaseTimelineHeightOnScreen(std::optional<double> stored, double available, double base) {
    const double upper = std::max(120.0, available - 200.0);
    return std::clamp(stored.value_or(base), 120.0, upper);
}

// The order matters: the top bar, the key bindings and the ticker exist before the watches are
// registered, because the watch callbacks use them without null checks. The workspace is not built
// here, and layoutTimeline returns early until it is.
ShowcaseScreen::ShowcaseScreen(ProviderContainer& providers, QWidget* title, QWidget* parent)
    : QWidget(parent), _providers(providers) {
    setObjectName(QStringLiteral("showcase-screen"));
    const TessarynPalette palette = providers.read(tessarynPaletteProvider);
    setAutoFillBackground(true);
    applyThemeColours(palette);
    // The arrow keys nudge the focus offset while the pointer rests on the viewport's ruler.
    setFocusNudge([this](bool forward, bool fine) { nudgeShowcaseFocus(_providers, this, forward, fine); });

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar(title));
    column->addWidget(line(palette, Qt::Horizontal, content));

    auto* bodyHost = new QWidget(content);
    _body = new QStackedLayout(bodyHost);

    _loading = new QWidget(bodyHost);
    auto* loadingLayout = new QVBoxLayout(_loading);
    loadingLayout->addWidget(new BusySpinner(24, argbColor(palette.accent), _loading), 0, Qt::AlignCenter);
    // The first page added to a stacked layout becomes the current one, so the spinner shows until
    // showAvailability picks another page.
    _body->addWidget(_loading);

    _unavailable = new QWidget(bodyHost);
    auto* unavailableLayout = new QVBoxLayout(_unavailable);
    unavailableLayout->addWidget(new ShowcaseUnavailableCard(ShowcaseUnavailableReason::gpu, palette, _unavailable), 0,
                                 Qt::AlignCenter);
    _body->addWidget(_unavailable);
    column->addWidget(bodyHost, 1);

    // Wraps all the content, so a key press that a focused control leaves unhandled bubbles up to
    // the shortcuts. The table is built from the busy flag as it stands now and replaced in
    // applyBusy.
    _keys = new ShowcaseKeyBindings(keyTable(), content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_keys);

    // Ticks about 60 times a second (1000 / 16 = 62.5). The ticker only asks for an update; the
    // position comes from the elapsed clock, so late or missed ticks skip frames and do not slow
    // playback down.
    _ticker = std::make_unique<QTimer>();
    _ticker->setTimerType(Qt::PreciseTimer);
    _ticker->setInterval(16);
    QObject::connect(_ticker.get(), &QTimer::timeout, this, [this] { onTick(); });

    // Selects the playing flag alone. onPlaying restarts the clock, so it has to follow changes of
    // that flag and not the playhead updates that each tick makes.
    watchProvider(*this, providers,
                  select(showcaseWorkspaceProvider, [](const ShowcaseWorkspaceState& s) { return s.playing; }),
                  [this](bool playing) { onPlaying(playing); });
    // Every phase other than idle counts as busy, so the lock lasts until the export state is idle
    // again.
    watchProvider(*this, providers,
                  select(showcaseExportProvider,
                         [](const ShowcaseExportState& s) { return s.phase != ShowcaseExportPhase::idle; }),
                  [this](bool busy) { applyBusy(busy); });
    watchProvider(*this, providers, tessarynPaletteProvider,
                  [this](const TessarynPalette& theme) { applyThemeColours(theme); });
    watchProvider(*this, providers, showcaseTimelineHeightProvider,
                  [this](const std::optional<double>&) { layoutTimeline(); });
    watchProvider(*this, providers, showcaseFoldsProvider, [this](bool) { layoutTimeline(); });
    // Region blur adds a lane to the timeline, so entering or leaving that mode changes its
    // default height. No timeline counts as no lane.
    watchProvider(*this, providers,
                  select(showcaseTimelineProvider,
                         [](const std::optional<ShowcaseTimeline>& t) {
                             return t && t->settings.blurMode == ShowcaseBlurMode::region;
                         }),
                  [this](bool) { layoutTimeline(); });
    // A length set from elsewhere (an agent's edit, an undo) leaves no playhead past the end,
    // where the readout and the export panel's frame would name a moment the video lacks.
    watchProvider(*this, providers,
                  select(showcaseTimelineProvider,
                         [](const std::optional<ShowcaseTimeline>& t) { return t ? t->settings.durationMs : -1; }),
                  [this](int64_t) { keepPlayheadInside(); });
}

// Only the first paint queues the renderer check; the exchange sets the flag and returns its
// former value, so later paints stop here.
void ShowcaseScreen::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (std::exchange(_availabilityAsked, true)) return;
    // Starting the renderer holds the UI thread for a while: the screen is on show first, with its
    // loading spinner, and the renderer starts once this frame is out.
    QTimer::singleShot(0, this, [this] {
        watchProvider(*this, _providers, showcaseAvailabilityProvider,
                      [this](const AsyncValue<ShowcaseRendererAvailability>&) { showAvailability(); });
        // Picks the page for the current state straight away, without relying on a later change to
        // do it.
        showAvailability();
    });
}

// The flag tells the confirm dialog's callback that the screen is gone, as that callback can run
// later than this. The ticker is stopped before the members it works with are destroyed.
ShowcaseScreen::~ShowcaseScreen() {
    *_aliveFlag = false;
    _ticker->stop();
}

// Called from both applyThemeColours and buildTopBar. The constructor applies the theme before the
// top bar exists, so the first call finds no chip and returns; buildTopBar then styles the new
// chip itself.
void ShowcaseScreen::stylePresetChip(const TessarynPalette& theme) {
    if (!_presetChip) return;
    _presetChip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; padding: 0 10px;"
                                              " font-size: 12pt; font-weight: 500; color: %2; }")
                                   .arg(argbColor(theme.border).name(QColor::HexArgb),
                                        argbColor(theme.textPrimary).name(QColor::HexArgb)));
}

void ShowcaseScreen::applyThemeColours(const TessarynPalette& theme) {
    // Inherited by every control of the screen that does not choose its own colours, so no text
    // falls back to the toolkit's dark-on-light defaults over the dark theme.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, argbColor(theme.background));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        colours.setColor(role, argbColor(theme.textPrimary));
    colours.setColor(QPalette::PlaceholderText, argbColor(theme.textMuted));
    // Setting a role without a group writes it to all groups, the disabled one included. The
    // disabled colours therefore have to come after the general ones, or they would be
    // overwritten.
    colours.setColor(QPalette::Disabled, QPalette::WindowText, argbColor(theme.textDisabled));
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, argbColor(theme.textDisabled));
    colours.setColor(QPalette::Disabled, QPalette::Text, argbColor(theme.textDisabled));
    setPalette(colours);
    stylePresetChip(theme);
}

// The title is optional and at most 480 wide. The stretch after it keeps the preset chip and the
// export button at the right edge with or without a title.
QWidget* ShowcaseScreen::buildTopBar(QWidget* title) {
    const TessarynPalette palette = _providers.read(tessarynPaletteProvider);
    auto* bar = new QWidget();
    bar->setObjectName(QStringLiteral("showcase-top-bar"));
    bar->setFixedHeight(kTopBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    if (title) {
        title->setMaximumWidth(480);
        row->addWidget(title);
    }
    row->addStretch(1);

    // The preset actions come with their own menu entries; the chip is their place.
    auto* chip = new QToolButton(bar);
    chip->setObjectName(QStringLiteral("showcase-preset-menu"));
    chip->setText(localized("Preset") + QStringLiteral("  \u25BE"));
    chip->setToolTip(localized("Save or open the whole Showcase as a file"));
    chip->setFixedHeight(32);
    // The member is set before the styling call, which works on the member and would otherwise do
    // nothing.
    _presetChip = chip;
    stylePresetChip(palette);
    // The entries are made anew on each click, so the menu is built from the state at that moment.
    QObject::connect(chip, &QToolButton::clicked, this, [this, chip] {
        showTessarynMenuAt(chip, _providers, showcasePresetMenuEntries(_providers, this),
                           TessarynMenuAnchor::bottomEnd);
    });
    row->addWidget(chip);

    _export = new TessarynCtaButton(
        _providers, localized("Export"), [this] { openExport(); }, bar);
    _export->setObjectName(QStringLiteral("showcase-export"));
    _export->setIcon(char32_t(0x2191));
    _export->setFixedHeight(32);
    // Hidden until showAvailability finds a renderer; without one there is nothing to export with.
    _export->setVisible(false);
    row->addWidget(_export);
    return bar;
}

// Builds the viewport, timeline and inspector and sets the members that applyBusy and
// layoutTimeline work on. showAvailability calls it once, adds the result to the page stack, which
// gives it a parent, and then applies the busy state and the timeline height.
QWidget* ShowcaseScreen::buildWorkspace() {
    const TessarynPalette palette = _providers.read(tessarynPaletteProvider);
    auto* workspace = new QWidget();
    auto* row = new QHBoxLayout(workspace);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    _workColumn = new QWidget(workspace);
    auto* work = new QVBoxLayout(_workColumn);
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);

    _viewportArea = new QWidget(_workColumn);
    _viewportArea->setObjectName(QStringLiteral("showcase-viewport-area"));
    auto* viewportLayout = new QVBoxLayout(_viewportArea);
    viewportLayout->setContentsMargins(0, 0, 0, 0);
    _viewport = new ShowcaseViewport(_providers, _viewportArea);
    // The drop wrapper, not the whole viewport area, is what applyBusy closes to the mouse. The
    // export pill is a sibling of the wrapper and so stays clickable during an export.
    _viewportContent = wrapInShowcaseViewportDrop(_providers, _viewport, _viewportArea);  // file drops
    viewportLayout->addWidget(_viewportContent);
    new ShowcaseExportPill(_providers, _viewportArea);
    work->addWidget(_viewportArea, 1);

    // A drag changes the stored height, and the watch on that provider then resizes the timeline.
    // The timeline lies below the divider, so moving up makes it taller: a dy of -10 turns 300
    // into 310. If no height is stored, the drag starts from the height on screen. Saving is a
    // separate callback, so moving the divider does not save by itself.
    auto* divider = new ResizableDivider(
        [this](double dy) {
            // Leaves out the divider's own 4 pixels, as layoutTimeline does; both have to agree or
            // the limits would differ between dragging and layout.
            const double available = _workColumn->height() - 4;
            const double current = _providers.read(showcaseTimelineHeightProvider).value_or(_timelineArea->height());
            const double base = kTimelineBase + (_providers.read(showcaseFoldsProvider) ? kExtraLane : 0);
            _providers.notifier(showcaseTimelineHeightProvider)
                .setHeight(showcaseTimelineHeightOnScreen(current - dy, available, base));
        },
        [this] { _providers.notifier(showcaseTimelineHeightProvider).save(); }, argbColor(palette.border),
        argbColor(palette.accent), _workColumn);
    divider->setObjectName(QStringLiteral("showcase-timeline-resize"));
    divider->setFixedHeight(4);
    divider->setCursor(Qt::SizeVerCursor);
    work->addWidget(divider);

    _timelineArea = new ShowcaseTimelineView(_providers, _workColumn);
    _timelineArea->setObjectName(QStringLiteral("showcase-timeline-area"));
    work->addWidget(_timelineArea);
    row->addWidget(_workColumn, 1);

    row->addWidget(line(palette, Qt::Vertical, workspace));
    // Inspector: the card sources of the other Showcase modules are wired here.
    _inspectorArea = new ShowcaseInspector(_providers, showcaseInspectorCardSources(_providers), workspace);
    _inspectorArea->setObjectName(QStringLiteral("showcase-inspector-area"));
    _inspectorArea->setFixedWidth(kInspectorWidth);
    row->addWidget(_inspectorArea);
    return workspace;
}

// Chooses between the loading, unavailable and workspace pages. Loading is tested before the
// value, so a check still in progress is not shown as a failure. The workspace is built the first
// time a renderer is available and kept from then on: if the state changes later, only the page
// switches and the widgets remain.
void ShowcaseScreen::showAvailability() {
    const AsyncValue<ShowcaseRendererAvailability>& availability = _providers.read(showcaseAvailabilityProvider);
    const auto* value = availability.valueOrNull();
    const bool available = value && std::holds_alternative<ShowcaseAvailable>(*value);
    _export->setVisible(available);
    if (availability.isLoading()) {
        _body->setCurrentWidget(_loading);
    } else if (!available) {
        // A failed probe reads like a graphics failure.
        _body->setCurrentWidget(_unavailable);
    } else {
        if (!_workspace) {
            _workspace = buildWorkspace();
            _body->addWidget(_workspace);
            // An export state applied before now could not reach the workspace's areas, which were
            // still null, so it is applied again to the new widgets.
            applyBusy(_busy);
            layoutTimeline();
            // The new column gets its real height only when the layouts run, so the timeline is
            // measured again after that.
            QTimer::singleShot(0, this, [this] { layoutTimeline(); });
        }
        _body->setCurrentWidget(_workspace);
    }
}

// Locks or unlocks the screen for an export. It is safe to repeat with the same value, and it also
// runs before the workspace exists, when the null areas are skipped.
void ShowcaseScreen::applyBusy(bool busy) {
    _busy = busy;
    // keyTable reads the busy flag, so the flag has to be set first.
    _keys->setBindings(keyTable());
    // Without an action the button draws itself disabled.
    _export->setOnPressed(busy ? std::function<void()>() : std::function<void()>([this] { openExport(); }));
    _presetChip->setAttribute(Qt::WA_TransparentForMouseEvents, busy);
    // The effect is made once and reused; afterwards only its opacity changes, between 0.4 and 1.
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(_presetChip->graphicsEffect());
    if (!dim) {
        dim = new QGraphicsOpacityEffect(_presetChip);
        _presetChip->setGraphicsEffect(dim);
    }
    dim->setOpacity(busy ? 0.4 : 1.0);
    // The mouse attribute does not stop the keyboard, so the chip is disabled as well.
    _presetChip->setEnabled(!busy);
    for (QWidget* area : {_viewportContent, _timelineArea, _inspectorArea})
        if (area) area->setAttribute(Qt::WA_TransparentForMouseEvents, busy);
    // The export popover and the save dialog took the keyboard with them, and nothing in the screen
    // may be edited now: the keys go to the screen, so Escape reaches it.
    if (busy) takeKeyFocus();
}

// Moves focus to the shortcuts unless it is already there or sits in this window outside the
// screen. Focus in another window, such as a popover's, is taken over. A field that commits when
// it loses focus commits at this point.
void ShowcaseScreen::takeKeyFocus() {
    if (!_keys->isVisible()) return;
    // A field of a floating panel beside the screen keeps its keys.
    QWidget* focused = QApplication::focusWidget();
    const bool elsewhere = focused && focused->window() == window() && !isAncestorOf(focused);
    if (focused != _keys && !elsewhere) _keys->setFocus(Qt::OtherFocusReason);
}

// Builds the shortcuts for the current state; a change of the busy flag needs a new table. No two
// rows share both key and modifiers, so their order has no effect. The method is const but its
// actions change the screen, hence the const_cast.
std::vector<ShowcaseKeyBinding> ShowcaseScreen::keyTable() const {
    auto* self = const_cast<ShowcaseScreen*>(this);
    if (_busy) return {bind(Qt::Key_Escape, Qt::NoModifier, [self] { self->close(); })};
    // The Cmd bindings take the Super (Meta) key: Ctrl has its own rows.
    return {
        bind(Qt::Key_Escape, Qt::NoModifier,
             [self] {
                 // Escape leaves focus editing if it is on. Otherwise it does nothing, but the key
                 // still counts as handled and goes no further.
                 if (self->_providers.read(showcaseWorkspaceProvider).focusEditing)
                     self->_providers.notifier(showcaseWorkspaceProvider).setFocusEditing(false);
             }),
        bind(Qt::Key_Space, Qt::NoModifier,
             [self] { self->_providers.notifier(showcaseWorkspaceProvider).togglePlay(); }),
        bind(Qt::Key_Left, Qt::NoModifier, [self] { self->arrow(false, false); }),
        bind(Qt::Key_Right, Qt::NoModifier, [self] { self->arrow(true, false); }),
        bind(Qt::Key_Left, Qt::ShiftModifier, [self] { self->arrow(false, true); }),
        bind(Qt::Key_Right, Qt::ShiftModifier, [self] { self->arrow(true, true); }),
        bind(Qt::Key_Home, Qt::NoModifier, [self] { self->seekTo(0); }),
        bind(Qt::Key_End, Qt::NoModifier, [self] { self->seekTo(kLongestMs); }),
        bind(Qt::Key_Delete, Qt::NoModifier, [self] { self->deleteSelection(); }),
        bind(Qt::Key_Backspace, Qt::NoModifier, [self] { self->deleteSelection(); }),
        bind(Qt::Key_Z, Qt::MetaModifier, [self] { self->undo(); }),
        bind(Qt::Key_Z, Qt::ControlModifier, [self] { self->undo(); }),
        bind(Qt::Key_Z, Qt::MetaModifier | Qt::ShiftModifier, [self] { self->redo(); }),
        bind(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, [self] { self->redo(); }),
        bind(Qt::Key_Y, Qt::ControlModifier, [self] { self->redo(); }),
    };
}

void ShowcaseScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTimeline();
    // The column takes its new height only once the layouts have run.
    QTimer::singleShot(0, this, [this] { layoutTimeline(); });
}

// Sets the timeline's height from the stored height or, without one, from the base plus its extra
// lanes. In a column 604 high, 600 is available and the limit is 400: both lanes without a stored
// height give 336, and a stored 450 gives 400. The stored value is not rewritten, so the timeline
// gets its 450 back when the window grows.
void ShowcaseScreen::layoutTimeline() {
    if (!_timelineArea || !_workColumn) return;
    const std::optional<ShowcaseTimeline>& timeline = _providers.read(showcaseTimelineProvider);
    double base = kTimelineBase;
    if (_providers.read(showcaseFoldsProvider)) base += kExtraLane;
    if (timeline && timeline->settings.blurMode == ShowcaseBlurMode::region) base += kExtraLane;
    const double available = _workColumn->height() - 4;
    const double height =
        showcaseTimelineHeightOnScreen(_providers.read(showcaseTimelineHeightProvider), available, base);
    _timelineArea->setFixedHeight(static_cast<int>(std::lround(height)));
}

// Starts or stops the ticker when the playing flag changes. Playback is anchored to a start
// position and a clock that begins at zero, from which onTick works out each position.
void ShowcaseScreen::onPlaying(bool playing) {
    const std::optional<ShowcaseTimeline>& timeline = _providers.read(showcaseTimelineProvider);
    if (!playing || !timeline) {
        _ticker->stop();
        return;
    }
    const int64_t playhead = _providers.read(showcaseWorkspaceProvider).playheadMs;
    // Play at the end starts over: with a length of 5000, a playhead at 5000 starts from 0 and one
    // at 1200 continues from 1200.
    _playbackStartMs = playhead < timeline->settings.durationMs ? playhead : 0;
    _ticker->stop();
    _tickClock.start();
    _ticker->start();
}

// Moves the playhead to the anchor plus the elapsed time. The length is read on each tick, so a
// change during playback counts from the next one. Pausing clears the playing flag, and the watch
// on it then stops the ticker.
void ShowcaseScreen::onTick() {
    const std::optional<ShowcaseTimeline>& timeline = _providers.read(showcaseTimelineProvider);
    auto& workspace = _providers.notifier(showcaseWorkspaceProvider);
    if (!timeline) {
        workspace.pause();
        return;
    }
    const int64_t duration = timeline->settings.durationMs;
    int64_t t = _playbackStartMs + _tickClock.elapsed();
    if (t >= duration) {
        // From 4000 with 2500 elapsed and a length of 6000, t is 6500: looping goes on at 500,
        // otherwise the playhead stops at exactly 6000. A length of zero or less takes the
        // stopping branch even when looping, which keeps the remainder below from dividing by
        // zero.
        if (!_providers.read(showcaseWorkspaceProvider).loop || duration <= 0) {
            workspace.advanceTo(duration);
            workspace.pause();
            return;
        }
        // The anchor and the clock stay as they are across loops; the remainder alone finds the
        // position, even after several rounds.
        t %= duration;
    }
    workspace.advanceTo(t);
}

// Pauses before seeking, because the next tick would otherwise put the playhead back on the
// position counted from the old anchor.
void ShowcaseScreen::seekTo(double ms) {
    const std::optional<ShowcaseTimeline> timeline = _providers.read(showcaseTimelineProvider);
    if (!timeline) return;
    auto& workspace = _providers.notifier(showcaseWorkspaceProvider);
    workspace.pause();
    workspace.seek(ms, *timeline);
}

void ShowcaseScreen::keepPlayheadInside() {
    const std::optional<ShowcaseTimeline> timeline = _providers.read(showcaseTimelineProvider);
    // While playing, the ticker wraps or stops at the end itself.
    if (!timeline || _providers.read(showcaseWorkspaceProvider).playing) return;
    _providers.notifier(showcaseWorkspaceProvider).keepInside(*timeline);
}

// Moves by whole frames from the current playhead, with playback paused first so that the position
// read below stands still. At 30 fps one frame forward from 1000 aims for about 1033.3 ms. The
// lower bound of 1 on the frame rate rules out a division by zero.
void ShowcaseScreen::step(int frames) {
    const std::optional<ShowcaseTimeline> timeline = _providers.read(showcaseTimelineProvider);
    if (!timeline) return;
    auto& workspace = _providers.notifier(showcaseWorkspaceProvider);
    workspace.pause();
    const double target = static_cast<double>(_providers.read(showcaseWorkspaceProvider).playheadMs) +
                          frames * 1000.0 / std::max(1, timeline->settings.fps);
    workspace.seek(target, *timeline);
}

// The arrows nudge the focus only while it is being edited and the pointer is over its ruler;
// Shift then asks for the fine nudge. In all other cases they step one frame, with or without
// Shift.
void ShowcaseScreen::arrow(bool forward, bool shift) {
    const ShowcaseWorkspaceState& state = _providers.read(showcaseWorkspaceProvider);
    if (state.focusEditing && state.focusRulerHovered) {
        if (_focusNudge) _focusNudge(forward, shift);
        return;
    }
    step(forward ? 1 : -1);
}

// Removes the selected keyframes in one edit, so a single undo brings them all back. The selection
// is a copy, independent of changes to the workspace state during the commit. It is cleared
// afterwards, as its entries name keyframes by track and time and those are meant to be gone.
void ShowcaseScreen::deleteSelection() {
    const ShowcaseKeySelection selection = _providers.read(showcaseWorkspaceProvider).selection;
    if (selection.empty()) return;
    commitShowcaseEdit(
        _providers, this,
        [&selection](const ShowcaseTimeline& timeline) {
            ShowcaseTimeline next = timeline;
            for (const ShowcaseKeyRef& ref : selection) next = showcaseRemoveKeyframe(next, ref.track, ref.tMs);
            return next;
        },
        localized("Delete keyframes").toStdString());
    _providers.notifier(showcaseWorkspaceProvider).clearSelection();
}

// Does nothing when the screen has no edit scope around it or the scope's history is empty. The
// key still counts as handled in both cases.
void ShowcaseScreen::undo() {
    ShowcaseEditScope* scope = ShowcaseEditScope::maybeOf(this);
    if (!scope || scope->history().undoStack().empty()) return;
    static_cast<void>(performUndo(_providers, scope->history(), scope->context()));
}

void ShowcaseScreen::redo() {
    ShowcaseEditScope* scope = ShowcaseEditScope::maybeOf(this);
    if (!scope || scope->history().redoStack().empty()) return;
    static_cast<void>(performRedo(_providers, scope->history(), scope->context()));
}

// Opens the export choices under the button, replacing a popover that is still open. The busy
// check also covers calls that do not come through the button, whose action applyBusy removes.
void ShowcaseScreen::openExport() {
    if (_busy) return;
    noteShowcaseExportOpened(_providers);
    if (_exportPopover) _exportPopover->dismiss();
    // The popover is dismissed and the shortcuts get the focus before the export starts, so Escape
    // works from the beginning. The panel's callbacks hold copies of this lambda, since they run
    // after openExport has returned.
    auto run = [this](ShowcaseExportKind kind) {
        if (_exportPopover) _exportPopover->dismiss();
        _exportPopover = nullptr;
        if (_keys->isVisible()) _keys->setFocus(Qt::OtherFocusReason);
        if (_viewport) static_cast<void>(runShowcaseExport(_providers, kind, _viewport.data(), _viewport.data()));
    };
    auto* panel = new ShowcaseExportPanel(
        _providers, [run] { run(ShowcaseExportKind::video); }, [run] { run(ShowcaseExportKind::frame); });
    _exportPopover = showTessarynPopover(panel, _export, TessarynPopoverFollow{_export});
}

// Asks whether to stop a running export; it does not close the widget, and without an export it
// does nothing. The callback holds a weak flag and a pointer to the container in place of the
// screen, because the screen may be destroyed while the question is open.
void ShowcaseScreen::close() {
    if (!_busy) return;
    std::weak_ptr<bool> alive = _aliveFlag;
    ProviderContainer* providers = &_providers;
    showTessarynConfirmNullable(this, _providers, localized("Stop the export?"),
                                localized("The video is not finished. Stopping deletes what was rendered so far."),
                                localized("Stop"), localized("Keep exporting"),
                                [alive, providers](std::optional<bool> confirmed) {
                                    // A dialog dismissed without an answer counts as keeping the
                                    // export.
                                    if (!confirmed.value_or(false) || alive.expired() || !*alive.lock()) return;
                                    // The export may have ended while the question was open, and
                                    // then there is nothing left to cancel.
                                    if (providers->read(showcaseExportProvider).phase == ShowcaseExportPhase::idle)
                                        return;
                                    providers->notifier(showcaseExportProvider).cancel();
                                });
}

}  // namespace vd
