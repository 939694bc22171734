/*
 * Drives the timeline view through its gesture methods and through mouse events, and checks what
 * reaches the Showcase, the workspace and the undo history. A gesture runs start, update, end:
 * updates show the change live, and the end records at most one undo step. Workspace state such as
 * zoom, playhead and selection is read from its own provider and adds no step. Most numbers follow
 * from one scale: the 6000 ms Showcase fills 720 px at zoom 1, which is 0.12 px per ms, after an
 * inset of 12 px.
 */
#include "ui/showcase/timeline/showcase_timeline_view.h"

#include "core/graphics/relative_luminance.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_light_fx.h"
#include "framework/providers/provider_container.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/timeline/showcase_play_button.h"
#include "ui/showcase/timeline/showcase_timeline_handle.h"
#include "ui/showcase/timeline/showcase_timeline_tracks.h"
#include "ui/showcase/video_length/showcase_drop_keys_confirm.h"
#include "support/keep_for_look.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

namespace vd {
namespace {

using Refs = std::vector<ShowcaseKeyRef>;

// For tests in which the easing of single keys matters, since it decides whether a block is drawn
// between two of them.
ShowcaseTrack<ShowcaseLensKey> lensKeys(std::vector<std::pair<int64_t, ShowcaseEasing>> keys) {
    ShowcaseTrack<ShowcaseLensKey> track;
    for (const auto& [t, easing] : keys) track.push_back({t, ShowcaseLensKey{}, easing});
    return track;
}

// At 30 frames a second a frame lasts 33.3 ms, which is the grid behind the snapped times below:
// frame 30 is at 1000 ms, frame 31 at about 1033 ms.
ShowcaseTimeline showcase(int64_t durationMs, std::vector<int64_t> lensTimes = {}) {
    ShowcaseTimeline t;
    t.settings.durationMs = durationMs;
    t.settings.fps = 30;
    for (int64_t ms : lensTimes) t.lens.push_back({ms, ShowcaseLensKey{}, ShowcaseEasing::ease()});
    return t;
}

// The order of the members matters. They are destroyed from the last to the first, so the host
// goes, and the view with it, while the history, the edits and the providers they use still exist.
struct Fixture {
    std::unique_ptr<ProviderContainer> providers;
    AppIconStudioController* studio = nullptr;
    std::unique_ptr<AppIconStudioControllerEdits> edits;
    std::unique_ptr<HistoryManager> history;
    QWidget host;
    ShowcaseTimelineView* view = nullptr;
    std::vector<int> asked;
    bool reply = true;
    int64_t lengthWhileAsked = 0;

    // The Showcase is set before the workspace is opened and the view is built, so the view finds
    // one from the start. Adding the view to the layout makes it a child of the host, the widget
    // that the edit scope is given. The host's width of 1000 px leaves 744 px for the lanes.
    explicit Fixture(ShowcaseTimeline start = showcase(6000), bool folds = false) {
        providers =
            std::make_unique<ProviderContainer>(std::vector<Override>{showcaseFoldsProvider.overrideWithValue(folds)});
        studio = &providers->notifier(appIconStudioProvider);
        edits = std::make_unique<AppIconStudioControllerEdits>(*studio);
        history = std::make_unique<HistoryManager>(providers->notifier(showcaseHistoryStateProvider));
        studio->setShowcase(start);
        ws().open("s");
        new ShowcaseEditScope(*history, CommandContext{.appIconStudio = edits.get()}, &host);
        view = new ShowcaseTimelineView(*providers);
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(view);
        host.resize(1000, 400);
        // Stands in for the dialog and answers at once, so a drag that asks is finished when
        // edgeEnd returns. The length is noted before the answer, to show what the Showcase holds
        // while the question is open.
        setShowcaseDropKeysAsker([this](QWidget*, ProviderContainer&, int count, ShowcaseDropKeysAnswer answer) {
            asked.push_back(count);
            lengthWhileAsked = now().settings.durationMs;
            answer(reply);
        });
        // The notice controller is one instance for the whole process. Notices left by an earlier
        // fixture are closed here, so that notices() can be compared with an exact list.
        for (const TessarynNotice& n : TessarynNoticeController::instance().notices())
            TessarynNoticeController::instance().close(n.id);
    }
    // The asker is global and its lambda holds this fixture's address, so it must be taken back
    // before the fixture is gone.
    ~Fixture() { setShowcaseDropKeysAsker({}); }

    ShowcaseWorkspaceNotifier& ws() { return providers->notifier(showcaseWorkspaceProvider); }
    const ShowcaseWorkspaceState& state() { return providers->read(showcaseWorkspaceProvider); }
    // Dereferences the optional Showcase, so it may be called only while one is set; the
    // constructor sees to that.
    const ShowcaseTimeline& now() { return *providers->read(appIconStudioProvider).showcase; }
    std::vector<int64_t> lens() {
        std::vector<int64_t> times;
        for (const auto& key : now().lens) times.push_back(key.tMs);
        return times;
    }
    // The label of the newest undo step, or an empty string when nothing was recorded, which lets
    // a table of cases expect "no step" as "".
    std::string lastStep() { return history->undoStack().empty() ? "" : history->undoStack().back().command->label(); }
    // Searches from the lane area's parent, so it also finds controls that are siblings of the
    // lane area and not its children.
    QWidget* item(const QString& id) { return view->laneArea()->parentWidget()->findChild<QWidget*>(id); }
    // Drags by dx pixels in one update.
    void dragKey(ShowcaseKeyRef ref, double dx, bool copies = false) {
        view->keyDragStart(ref, copies);
        view->keyDragUpdate(dx);
        view->keyDragEnd();
    }
    void dragEdge(double dx) {
        view->edgeStart();
        view->edgeUpdate(dx);
        view->edgeEnd();
    }
    std::vector<QString> notices() {
        std::vector<QString> texts;
        for (const TessarynNotice& n : TessarynNoticeController::instance().notices()) texts.push_back(n.message);
        return texts;
    }
};

TEST(ShowcaseTimelineViewTest, LanesFollowTheFoldAndBlurAndTheGeometryTheZoom) {
    // Five lanes are there in any case. The first flag adds the fold lane and the second the blur
    // lane, which comes last.
    EXPECT_EQ(showcaseVisibleTracks(false, false).size(), 5u);
    EXPECT_EQ(showcaseVisibleTracks(true, true).size(), 7u);
    EXPECT_EQ(showcaseVisibleTracks(false, true).back(), ShowcaseTrackId::blur);

    Fixture f;
    // 6000 ms at 0.12 px make 720 px, and 12 px of inset on either side make 744.
    EXPECT_EQ(f.view->laneArea()->size(), QSize(744, 5 * 36 + 40));
    // The edge strip is centred on x(6000) = 732.
    EXPECT_EQ(f.item("showcase-duration-edge")->geometry(), QRect(728, 28, 8, 5 * 36 + 6));

    ShowcaseTimeline regionBlur = showcase(6000);
    regionBlur.settings.blurMode = ShowcaseBlurMode::region;
    Fixture seven(regionBlur, true);
    EXPECT_EQ(seven.view->laneArea()->height(), 7 * 36 + 40);
    EXPECT_NE(seven.view->findChild<QWidget*>("showcase-lane-label-fold"), nullptr);

    // Zooming in multiplies by 1.5 until the limit of 8: the sixth step would give 7.59375 × 1.5 =
    // 11.39 and is cut to 8, and the seventh changes nothing.
    std::vector<double> zooms;
    for (int i = 0; i < 7; ++i) {
        f.view->zoomIn();
        zooms.push_back(f.state().zoom);
    }
    EXPECT_EQ(zooms, (std::vector<double>{1.5, 2.25, 3.375, 5.0625, 7.59375, 8, 8}));
    // At zoom 8 the scale is 0.96 px per ms, or 960 px per second, and the inset of 24 px does not
    // grow with it.
    EXPECT_EQ(f.view->laneArea()->width(), 6000 * 960 / 1000 + 24);
}

TEST(ShowcaseTimelineViewTest, TrackpadTravelTurnsIntoZoomStepsOnlyWithTheZoomKey) {
    Fixture f;
    f.view->panZoomStart();
    // Travel is spent in steps of 24, each worth a factor of 1.25: 50 gives two steps, so 1.25 ×
    // 1.25 = 1.5625, and 2 is carried over.
    f.view->panZoomUpdate(50, true);
    EXPECT_DOUBLE_EQ(f.state().zoom, 1.5625);
    EXPECT_DOUBLE_EQ(f.view->panZoomRest(), 2);
    // The carried 2 and the new -4 make -2, too little for a step. The -100 that follows comes
    // without the zoom key and must touch neither the zoom nor the rest.
    f.view->panZoomUpdate(-4, true);
    f.view->panZoomUpdate(-100, false);
    EXPECT_DOUBLE_EQ(f.state().zoom, 1.5625);
    EXPECT_DOUBLE_EQ(f.view->panZoomRest(), -2);
    // A wheel turned by a negative amount zooms in, by the same factor of 1.25.
    f.view->wheelZoom(-120);
    EXPECT_DOUBLE_EQ(f.state().zoom, 1.5625 * 1.25);
}

TEST(ShowcaseTimelineViewTest, ALaneClickClearsTheSelectionAndSeeksToTheNearestFrame) {
    Fixture f(showcase(6000, {0, 2000}));
    f.ws().select({ShowcaseTrackId::lens, 2000});
    // Playback was started above so that the click can be seen to stop it as well as to move the
    // playhead.
    f.ws().play();
    // x 12 + 1010 ms × 0.12 px: frame 30 at 1000 ms.
    f.view->laneArea()->setFocus();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12 + 121.2, showcaseLaneTop(1) + 10), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.view->laneArea(), &press);
    EXPECT_TRUE(f.state().selection.empty());
    EXPECT_EQ(f.state().playheadMs, 1000);
    EXPECT_FALSE(f.state().playing);
}

// A dragged key lands on a frame unless the playhead is near, in which case it lands on the
// playhead. The four cases are a frame, the playhead, a copy, and a drag too short to leave the
// starting frame.
TEST(ShowcaseTimelineViewTest, AKeyDragSnapsToFramesOrThePlayheadAndCommitsOnce) {
    struct Case {
        int64_t playhead;
        double dx;
        bool copies;
        std::vector<int64_t> keys;
        std::string step;
    };
    // Zoom 1: 0.12 px per ms; the key at 2000 ms is grabbed.
    const Case cases[] = {
        {3000, -990 * 0.12, false, {0, 1000}, "Move keyframes"},
        {1040, -960 * 0.12, false, {0, 1040}, "Move keyframes"},
        {3000, -990 * 0.12, true, {0, 1000, 2000}, "Copy keyframes"},
        {3000, 1, false, {0, 2000}, ""},  // ends on its starting frame: nothing recorded
    };
    for (const Case& c : cases) {
        Fixture f(showcase(6000, {0, 2000}));
        f.ws().advanceTo(c.playhead);
        f.dragKey({ShowcaseTrackId::lens, 2000}, c.dx, c.copies);
        EXPECT_EQ(f.lens(), c.keys) << c.dx;
        EXPECT_EQ(f.lastStep(), c.step) << c.dx;
        if (!c.step.empty()) {
            EXPECT_EQ(f.history->undoStack().size(), 1u);
            // The selection follows the key that was dropped. In the copy case the last key in the
            // list is the original at 2000, so the copy at 1000 is expected instead.
            EXPECT_EQ(f.state().selection,
                      (Refs{{ShowcaseTrackId::lens, c.keys.back() == 2000 ? 1000 : c.keys.back()}}));
        }
    }
}

TEST(ShowcaseTimelineViewTest, AClampedGroupDragKeepsEveryKey) {
    Fixture f(showcase(6000, {500, 1000, 3000}));
    f.ws().setSelection({{ShowcaseTrackId::lens, 500}, {ShowcaseTrackId::lens, 1000}});
    // 1000 ms to the left would put both keys on 0 ms; the group stops where the first meets 0.
    f.dragKey({ShowcaseTrackId::lens, 1000}, -1000 * 0.12);
    // The whole group moves by 500 ms and not by 1000, which keeps the distance between its two
    // keys; the unselected key at 3000 stays.
    EXPECT_EQ(f.lens(), (std::vector<int64_t>{0, 500, 3000}));
    EXPECT_EQ(f.state().selection, (Refs{{ShowcaseTrackId::lens, 0}, {ShowcaseTrackId::lens, 500}}));
}

TEST(ShowcaseTimelineViewTest, ClicksSelectKeysAndBlocks) {
    ShowcaseTimeline t = showcase(6000);
    // Ease from 0 to 2000 makes a block. Hold from 2000 to 4000 makes none, so no block touches
    // the key at 4000.
    t.lens = lensKeys({{0, ShowcaseEasing::ease()}, {2000, ShowcaseEasing::hold()}, {4000, ShowcaseEasing::linear()}});
    Fixture f(t);
    // One block, 0 to 2000 ms: 240 px wide with its glyph; the key at 4000 ms is lone.
    ASSERT_NE(f.item("showcase-block-lens-0"), nullptr);
    EXPECT_EQ(f.item("showcase-block-lens-2000"), nullptr);
    EXPECT_EQ(f.item("showcase-block-lens-0")->geometry(),
              QRect(12, static_cast<int>(showcaseLaneTop(1)) + 3, 240, 24));
    EXPECT_EQ(showcaseLaneLayoutOf(t, ShowcaseTrackId::lens).loneKeys, std::vector<int64_t>{4000});

    const ShowcaseSegment block{0, 2000, ShowcaseEasing::ease()};
    f.view->selectKey({ShowcaseTrackId::lens, 4000}, false);
    EXPECT_EQ(f.state().playheadMs, 4000);
    // With the last argument true the block's two ends join the key already selected, which makes
    // three; with false they replace the selection.
    f.view->selectBlock(ShowcaseTrackId::lens, block, true);
    EXPECT_EQ(f.state().selection.size(), 3u);
    f.view->selectBlock(ShowcaseTrackId::lens, block, false);
    EXPECT_EQ(f.state().selection, (Refs{{ShowcaseTrackId::lens, 0}, {ShowcaseTrackId::lens, 2000}}));
    // Shift-click on a selected key drops it and still moves the playhead to it.
    f.view->selectKey({ShowcaseTrackId::lens, 2000}, true);
    EXPECT_EQ(f.state().selection, (Refs{{ShowcaseTrackId::lens, 0}}));
    EXPECT_EQ(f.state().playheadMs, 2000);
}

// A lane of more keys than it gives controls of their own is one control: a press acts on the key
// nearest to it, and a lane of few keys keeps a control per key.
TEST(ShowcaseTimelineViewTest, ALaneOfManyKeysIsOneControlActingOnTheNearestKey) {
    std::vector<int64_t> many;
    // That is 301 keys, 2.4 px apart at zoom 1, too close for a control each. The device lane gets
    // a single key and so keeps its own control, which shows that the choice is made per lane.
    for (int64_t ms = 0; ms <= 6000; ms += 20) many.push_back(ms);
    ShowcaseTimeline t = showcase(6000, many);
    t.device.push_back({0, ShowcasePoseKey{}, ShowcaseEasing::ease()});
    Fixture f(t);
    const auto handles = f.view->laneArea()->parentWidget()->findChildren<ShowcaseTimelineHandle*>();
    EXPECT_LT(handles.size(), 10) << "no control per lens key";
    EXPECT_EQ(f.item("showcase-key-lens-20"), nullptr);
    EXPECT_NE(f.item("showcase-key-device-0"), nullptr);
    QWidget* strip = f.item("showcase-keys-lens");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->geometry().top(), static_cast<int>(showcaseLaneTop(1)));
    test::keepForLook(f.host.grab().toImage(), "timeline_dense_lane");

    // Zoom 1: 0.12 px per ms, 12 px inset; 1006 ms lies nearest the key at 1000.
    const QPointF at(12 + 1006 * 0.12, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, strip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &press);
    // A release at the same spot makes this a click and not a drag, so the key at 1000 is selected
    // without being moved.
    QMouseEvent release(QEvent::MouseButtonRelease, at, strip->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &release);
    EXPECT_EQ(f.state().selection, (Refs{{ShowcaseTrackId::lens, 1000}}));
    EXPECT_EQ(f.state().playheadMs, 1000);
}

TEST(ShowcaseTimelineViewTest, TheEasingMenuActsOnItsKeyOrTheSelection) {
    Fixture f(showcase(6000, {0, 2000, 4000}));
    f.ws().setSelection({{ShowcaseTrackId::lens, 0}, {ShowcaseTrackId::lens, 4000}});
    // The menu is opened on the key at 2000, which is not part of the selection, so its choices
    // act on that key alone. The easing passed in decides which entry is ticked.
    auto entries = f.view->easingMenuEntries({ShowcaseTrackId::lens, 2000}, ShowcaseEasing::ease());
    ASSERT_EQ(entries.size(), 12u);
    const auto& easeItem = std::get<TessarynMenuItem>(entries[2]);
    EXPECT_EQ(easeItem.label, "Ease");
    EXPECT_TRUE(easeItem.checked);
    EXPECT_EQ(std::get<TessarynMenuItem>(entries[8]).label, "Copy keyframe");
    const auto& pasteEntry = std::get<TessarynMenuItem>(entries[9]);
    EXPECT_EQ(pasteEntry.label, "Paste keyframes");
    // Nothing has been copied in this fixture yet, so there is nothing to paste.
    EXPECT_FALSE(pasteEntry.enabled);
    std::get<TessarynMenuItem>(entries[6]).onSelected();  // Hold, on the unselected key only
    EXPECT_EQ(f.lastStep(), "Easing");
    EXPECT_EQ(f.now().lens[1].easing, ShowcaseEasing::hold());
    EXPECT_EQ(f.now().lens[0].easing, ShowcaseEasing::ease());

    // A selected key's Delete removes the whole selection.
    auto selected = f.view->easingMenuEntries({ShowcaseTrackId::lens, 0}, ShowcaseEasing::ease());
    EXPECT_EQ(std::get<TessarynMenuItem>(selected[11]).label, "Delete keyframes");
    std::get<TessarynMenuItem>(selected[11]).onSelected();
    EXPECT_EQ(f.lens(), std::vector<int64_t>{2000});
    EXPECT_TRUE(f.state().selection.empty());
}

TEST(ShowcaseTimelineViewTest, PastePlacesWhatFitsAndSaysWhatDidNot) {
    Fixture f(showcase(6000, {2000, 2500}));
    f.view->copyKeys({{ShowcaseTrackId::lens, 2000}, {ShowcaseTrackId::lens, 2500}});
    // The earliest copied key lands on the given time and the others keep their distance: 2000 and
    // 2500 become 4000 and 4500.
    f.view->paste(4000);
    EXPECT_EQ(f.lens(), (std::vector<int64_t>{2000, 2500, 4000, 4500}));
    EXPECT_EQ(f.lastStep(), "Paste keyframes");
    EXPECT_EQ(f.state().selection, (Refs{{ShowcaseTrackId::lens, 4000}, {ShowcaseTrackId::lens, 4500}}));

    Fixture shortOne(showcase(4200, {2000, 2500}));
    shortOne.view->copyKeys({{ShowcaseTrackId::lens, 2000}, {ShowcaseTrackId::lens, 2500}});
    // The second key would land on 4500, past the end at 4200. It is left out and counted in the
    // notice, while the first is still pasted.
    shortOne.view->paste(4000);
    EXPECT_EQ(shortOne.lens(), (std::vector<int64_t>{2000, 2500, 4000}));
    EXPECT_EQ(shortOne.notices(), std::vector<QString>{"1 copied keyframes did not fit and were left out."});

    // Building this fixture closes the notice that the one before it left, so the exact comparison
    // below sees only its own.
    Fixture none(showcase(6000, {2000}));
    none.view->copyKeys({{ShowcaseTrackId::lens, 2000}});
    // One millisecond past the end not even the first key fits, so the Showcase stays as it is and
    // no step is recorded.
    none.view->paste(6000 + 1);
    EXPECT_EQ(none.notices(), std::vector<QString>{"The copied keyframes do not fit here."});
    EXPECT_TRUE(none.history->undoStack().empty());
}

TEST(ShowcaseTimelineViewTest, TheEndEdgeSetsTheLengthInTenthsOfASecond) {
    struct Case {
        double dx;
        int64_t length;
    };
    // 30 px are 250 ms, and 6250 is rounded to 6300. 3000 px are 25000 ms, which stops at the
    // longest length of 30000, and the same way back stops at the shortest, 1000.
    for (const Case& c : {Case{30, 6300}, Case{3000, 30000}, Case{-3000, 1000}}) {
        Fixture f;
        f.dragEdge(c.dx);
        EXPECT_EQ(f.now().settings.durationMs, c.length) << c.dx;
        EXPECT_EQ(f.lastStep(), "Video length");
        EXPECT_EQ(f.history->undoStack().size(), 1u);
    }
    // There and back again: no step, no question.
    Fixture f(showcase(6000, {5000}));
    f.view->edgeStart();
    // Updates add up: -240 px take off 2000 ms, and the +240 px further down cancel them. The key
    // at 5000 has to come back with the length, so a live update must not lose it for good.
    f.view->edgeUpdate(-240);
    EXPECT_EQ(f.now().settings.durationMs, 4000);
    EXPECT_TRUE(f.lens().empty());  // live: the key past the edge is gone for now
    f.view->edgeUpdate(240);
    f.view->edgeEnd();
    EXPECT_EQ(f.lens(), std::vector<int64_t>{5000});
    EXPECT_TRUE(f.asked.empty());
    EXPECT_TRUE(f.history->undoStack().empty());
}

TEST(ShowcaseTimelineViewTest, ShorteningPastKeysAsksFirst) {
    for (bool agree : {true, false}) {
        Fixture f(showcase(6000, {4000, 5000}));
        f.reply = agree;
        // The playhead is put beyond the new end, so that agreeing has to pull it back to 4000.
        f.ws().advanceTo(5500);
        f.dragEdge(-240);
        // Only the key at 5000 is counted. The one at 4000 lies exactly on the new end and still
        // belongs to the video.
        EXPECT_EQ(f.asked, std::vector<int>{1});
        EXPECT_EQ(f.lengthWhileAsked, 6000);  // the starting Showcase is back while the question is open
        if (agree) {
            EXPECT_EQ(f.lens(), std::vector<int64_t>{4000});
            EXPECT_EQ(f.now().settings.durationMs, 4000);
            EXPECT_EQ(f.state().playheadMs, 4000);
            EXPECT_EQ(f.lastStep(), "Video length");
        } else {
            EXPECT_EQ(f.lens(), (std::vector<int64_t>{4000, 5000}));
            EXPECT_EQ(f.now().settings.durationMs, 6000);
            EXPECT_TRUE(f.history->undoStack().empty());
        }
    }
}

// Hovered, the play button keeps its label legible against its own fill in every theme: the
// strongest ink of glyph and label against the fill beside them.
TEST(ShowcaseTimelineViewTest, TheHoveredPlayButtonReadsInEveryTheme) {
    Fixture f;
    f.host.show();
    auto* play = f.view->findChild<ShowcasePlayButton*>(QStringLiteral("showcase-play"));
    ASSERT_NE(play, nullptr);
    for (AppThemeId theme : kAllAppThemeIds) {
        f.providers->notifier(appThemeProvider).setTheme(theme);
        const TessarynPalette& palette = f.providers->read(tessarynPaletteProvider);
        // The window's colour behind the bar, as the screen shows it.
        QPalette window;
        window.setColor(QPalette::Window, argbColor(palette.background));
        f.host.setPalette(window);
        f.host.setAutoFillBackground(true);
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(play, &enter);
        // Ink and fill change over time after the pointer enters, so the picture is taken only
        // when both have reached their hover colours.
        ASSERT_TRUE(QTest::qWaitFor([&] { return play->shownInk() == palette.textPrimary; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return play->shownBackground().color == TessarynLightFx::emissiveOf(palette, GlowLevel::hover, 8).color;
            },
            5000));
        // The host is grabbed and not the button, so that whatever the fill lets through from the
        // window behind counts towards the contrast.
        const QImage shot = f.host.grab(QRect(play->mapTo(&f.host, QPoint()), play->size())).toImage();
        // Taken near the left edge at half height, a spot meant to show the fill alone.
        const QColor fill = shot.pixelColor(4, shot.height() / 2);
        // 1 is the ratio of a colour to itself and the lowest there is, so any visible ink raises
        // it. The 4.5 asked for below is the usual WCAG minimum for normal text.
        double strongest = 1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                strongest = std::max(strongest, contrastRatio(shot.pixelColor(x, y), fill));
        EXPECT_GE(strongest, 4.5) << appThemeIdName(theme);
        // Ends the hover, so that the next theme starts from a button the pointer has to enter
        // again.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(play, &leave);
    }
    f.ws().togglePlay();
    EXPECT_EQ(play->label(), QStringLiteral("Pause"));
}

}  // namespace
}  // namespace vd
