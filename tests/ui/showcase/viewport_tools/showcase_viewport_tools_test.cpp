#include "ui/showcase/viewport_tools/showcase_viewport_tools.h"

#include "commands/history/history_manager.h"
#include "framework/providers/provider_container.h"
#include "services/showcase/camera/showcase_focus.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/viewport_tools/showcase_focus_commits.h"
#include "ui/showcase/viewport_tools/showcase_focus_geometry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace vd {
namespace {

// A view that paints a picture into the frame the way the Showcase viewport does.
class PaintedView : public QWidget {
  public:
    ShowcaseViewportTools* tools = nullptr;
    QRectF frame;
    QImage picture;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x2a, 0x2a, 0x2e));
        if (!picture.isNull()) tools->paintFrame(painter, frame, picture);
        tools->paintOverlays(painter);
    }
};

// A checkerboard of 8 px squares: sharp edges everywhere, so blur shows as lost contrast.
QImage checkerboard(QSize size) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, ((x / 8 + y / 8) % 2) ? QColor(240, 200, 60) : QColor(30, 60, 140));
    return image;
}

// The largest colour difference between neighbouring pixels in a small square around `at`.
int localContrast(const QImage& image, QPoint at) {
    int most = 0;
    for (int y = at.y() - 6; y < at.y() + 6; ++y)
        for (int x = at.x() - 6; x < at.x() + 6; ++x)
            most = std::max(most, std::abs(qRed(image.pixel(x, y)) - qRed(image.pixel(x + 1, y))));
    return most;
}

// The brightest pixel within one pixel of `at`: strokes are antialiased across pixel edges.
int brightestNear(const QImage& image, QPointF at) {
    int most = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            most = std::max(most, QColor(image.pixel(at.toPoint() + QPoint(dx, dy))).lightness());
    return most;
}

// A bare view with the tools on it, a Showcase with no keys, a history and an edit scope; the
// device's stage is the default one, so no catalog or renderer is needed.
class ViewportToolsTest : public ::testing::Test {
  protected:
    ViewportToolsTest()
        : providers({showcaseStageProvider.overrideWithValue(std::optional<ShowcaseStage>(ShowcaseStage{}))}),
          studio(providers.notifier(appIconStudioProvider)),
          edits(studio),
          history(providers.notifier(showcaseHistoryStateProvider)) {
        studio.setShowcase(ShowcaseTimeline{});
        workspace().open("s");
        new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &view);
        view.resize(400, 800);
        tools = new ShowcaseViewportTools(providers, view, [this] { return frame; });
        view.tools = tools;
        view.frame = frame;
        tools->setPick([this](QPointF) -> Task<std::optional<double>> { co_return pickedDistance; });
        view.show();
    }

    ShowcaseWorkspaceNotifier& workspace() { return providers.notifier(showcaseWorkspaceProvider); }
    const ShowcaseWorkspaceState& state() { return providers.read(showcaseWorkspaceProvider); }
    const ShowcaseTimeline& showcase() { return *studio.state().showcase; }
    size_t steps() const { return history.undoStack().size(); }
    std::string lastLabel() const { return history.undoStack().back().command->label(); }

    void setBlurMode(ShowcaseBlurMode mode) {
        ShowcaseTimeline t = showcase();
        t.settings.blurMode = mode;
        studio.setShowcase(t);
    }

    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier, int moves = 4) {
        QTest::mousePress(&view, button, modifiers, from);
        for (int i = 1; i <= moves; ++i) move(from + (to - from) * i / moves, button, modifiers);
        QTest::mouseRelease(&view, button, modifiers, to);
    }
    void move(QPoint to, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(QEvent::MouseMove, QPointF(to), view.mapToGlobal(QPointF(to)), Qt::NoButton, buttons,
                          modifiers);
        QApplication::sendEvent(&view, &event);
    }
    void wheel(QPoint angle, QPoint pixels = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(200, 400);
        QWheelEvent event(at, view.mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, phase, false);
        QApplication::sendEvent(&view, &event);
    }
    void native(Qt::NativeGestureType type, double value = 0) {
        const QPointF at(200, 400);
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, view.mapToGlobal(at),
                                  value, QPointF(), 0);
        QApplication::sendEvent(&view, &event);
    }
    ShowcaseOrbitKey orbitKey() const { return studio.state().showcase->orbit.at(0).value; }
    ShowcaseOrbitKey pendingOrbit() { return std::get<ShowcaseOrbitKey>(*state().pendingCamera); }

    ProviderContainer providers;
    AppIconStudioController& studio;
    AppIconStudioControllerEdits edits;
    HistoryManager history;
    PaintedView view;
    QRectF frame{24, 24, 352, 626};
    ShowcaseViewportTools* tools = nullptr;
    std::optional<double> pickedDistance;
};

TEST_F(ViewportToolsTest, ADragOrbitsOrPansAndKeysTheCameraOnceOnRelease) {
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool pans;
    } cases[] = {{Qt::LeftButton, Qt::NoModifier, false},
                 {Qt::RightButton, Qt::NoModifier, true},
                 {Qt::LeftButton, Qt::ShiftModifier, true}};
    for (const auto& c : cases) {
        studio.setShowcase(ShowcaseTimeline{});
        const size_t before = steps();
        drag({200, 400}, {250, 420}, c.button, c.modifiers);
        ASSERT_EQ(steps(), before + 1);
        EXPECT_EQ(lastLabel(), "Set camera keyframe");
        EXPECT_FALSE(state().pendingCamera);
        ASSERT_EQ(showcase().orbit.size(), 1u);
        const ShowcaseOrbitKey key = orbitKey();
        if (c.pans) {
            EXPECT_NEAR(key.panX, -50 / (frame.width() / 2), 1e-9);
            EXPECT_NEAR(key.panY, 20 / (frame.height() / 2), 1e-9);
            EXPECT_EQ(key.yawDeg, 0);
        } else {
            EXPECT_NEAR(key.yawDeg, -0.4 * 50, 1e-9);
            EXPECT_NEAR(key.pitchDeg, 0.4 * 20, 1e-9);
            EXPECT_EQ(key.panX, 0);
        }
    }
    // Shift let go mid-drag keeps the pan; a click without movement records nothing.
    studio.setShowcase(ShowcaseTimeline{});
    const size_t before = steps();
    QTest::mousePress(&view, Qt::LeftButton, Qt::ShiftModifier, {200, 400});
    move({230, 400}, Qt::LeftButton, Qt::NoModifier);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, {230, 400});
    EXPECT_EQ(orbitKey().yawDeg, 0);
    EXPECT_LT(orbitKey().panX, 0);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, {100, 100});
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(ViewportToolsTest, AFreeCameraTurnsAroundItsTargetAtTheSameDistance) {
    ShowcaseTimeline t = showcase();
    t.settings.cameraMode = ShowcaseCameraMode::free;
    studio.setShowcase(t);
    drag({200, 400}, {260, 400});
    ASSERT_EQ(showcase().free.size(), 1u);
    EXPECT_TRUE(showcase().orbit.empty());
    const ShowcaseFreeKey before{};
    const ShowcaseFreeKey after = showcase().free[0].value;
    EXPECT_NE(after.position, before.position);
    EXPECT_EQ(after.target, before.target);
    EXPECT_NEAR(glm::length(after.position - after.target), glm::length(before.position - before.target), 1e-9);
}

TEST_F(ViewportToolsTest, AGestureDuringPlaybackPausesAndKeysAtThePausedPlayhead) {
    ShowcaseTimeline t = showcase();
    t.orbit = {{0, ShowcaseOrbitKey{}, {}}, {6000, ShowcaseOrbitKey{}, {}}};
    studio.setShowcase(t);
    workspace().advanceTo(1500);
    workspace().play();
    drag({200, 400}, {210, 400});
    EXPECT_FALSE(state().playing);
    ASSERT_EQ(showcase().orbit.size(), 3u);
    EXPECT_EQ(showcase().orbit[1].tMs, 1500);
}

TEST_F(ViewportToolsTest, AWheelBurstIsOneStepAQuarterSecondAfterTheLastNotch) {
    for (int i = 0; i < 5; ++i) wheel({0, -120});
    ASSERT_TRUE(state().pendingCamera);
    // Scrolling down moves the camera away: five notches of 100 px.
    EXPECT_NEAR(pendingOrbit().distanceM, 0.36 * std::exp(0.0015 * 500), 1e-9);
    EXPECT_EQ(steps(), 0u);
    QTest::qWait(150);
    EXPECT_EQ(steps(), 0u);
    QTest::qWait(250);
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(lastLabel(), "Set camera keyframe");
    EXPECT_FALSE(state().pendingCamera);

    // A sideways scroll leaves the camera as it was and so adds no key.
    wheel({120, 0});
    QTest::qWait(400);
    EXPECT_EQ(steps(), 1u);
}

TEST_F(ViewportToolsTest, TrackpadPansPinchesAndDolliesWithAZoomKey) {
    // A two-finger move pans and keys at once when the fingers lift.
    wheel({}, {40, 0}, Qt::ScrollBegin);
    wheel({}, {40, 0}, Qt::ScrollUpdate);
    EXPECT_NEAR(pendingOrbit().panX, -40 / (frame.width() / 2), 1e-9);
    wheel({}, {}, Qt::ScrollEnd);
    EXPECT_EQ(steps(), 1u);
    EXPECT_FALSE(state().pendingCamera);

    // With Ctrl held, a vertical move dollies; a horizontal one still pans.
    wheel({}, {}, Qt::ScrollBegin, Qt::ControlModifier);
    wheel({}, {0, -100}, Qt::ScrollUpdate, Qt::ControlModifier);
    EXPECT_NEAR(pendingOrbit().distanceM, 0.36 * std::exp(0.0015 * 100), 1e-9);
    const double panBefore = pendingOrbit().panX;
    wheel({}, {20, 0}, Qt::ScrollUpdate, Qt::ControlModifier);
    EXPECT_LT(pendingOrbit().panX, panBefore);
    wheel({}, {}, Qt::ScrollEnd, Qt::ControlModifier);
    EXPECT_EQ(steps(), 2u);

    // A pinch to twice the size halves the distance.
    const double distance = orbitKey().distanceM;
    native(Qt::BeginNativeGesture);
    native(Qt::ZoomNativeGesture, 0.5);
    native(Qt::ZoomNativeGesture, 0.3333333333333333);
    EXPECT_NEAR(pendingOrbit().distanceM, distance / 2, 1e-9);
    native(Qt::EndNativeGesture);
    EXPECT_EQ(steps(), 3u);
    EXPECT_NEAR(orbitKey().distanceM, distance / 2, 1e-9);
}

// Focus editing on a Showcase in the focus blur mode: the mark sits at the camera's target.
class FocusToolsTest : public ViewportToolsTest {
  protected:
    FocusToolsTest() {
        setBlurMode(ShowcaseBlurMode::focus);
        workspace().setFocusEditing(true);
    }
    ShowcaseViewportTools::FocusGeometry geometry() {
        const auto g = tools->focusGeometry();
        EXPECT_TRUE(g);
        return *g;
    }
    ShowcaseLensKey lens() { return showcase().lens.at(0).value; }
};

TEST_F(FocusToolsTest, TheRingSetsTheApertureInTenthsAndStopsAtItsEnds) {
    const auto g = geometry();
    const QPoint knob = showcaseFocusKnob(g.point, g.ringRadius).toPoint();
    // Outwards far beyond 84 px stops at f/22.
    drag(knob, (g.point + QPointF(200, 0)).toPoint());
    EXPECT_EQ(lastLabel(), "Set aperture");
    EXPECT_EQ(lens().fStop, 22);
    EXPECT_FALSE(state().pendingLens);

    const auto wide = geometry();
    drag(showcaseFocusKnob(wide.point, wide.ringRadius).toPoint(), (wide.point + QPointF(50, 0)).toPoint());
    EXPECT_EQ(lens().fStop, showcaseFStopForRingRadius(50));
    EXPECT_EQ(std::round(lens().fStop * 10) / 10, lens().fStop);
    EXPECT_EQ(steps(), 2u);
}

TEST_F(FocusToolsTest, TheRulerStepsAMillimetrePerSixPixelsOrATenthWithShift) {
    const auto g = geometry();
    const QPoint onRuler = showcaseFocusRulerRect(g.point, g.ringRadius).center().toPoint();
    drag(onRuler, onRuler + QPoint(60, 0), Qt::LeftButton, Qt::NoModifier, 6);
    EXPECT_EQ(lastLabel(), "Focus");
    EXPECT_NEAR(lens().focusOffsetM, 0.010, 1e-12);

    drag(onRuler, onRuler + QPoint(60, 0), Qt::LeftButton, Qt::ShiftModifier, 6);
    EXPECT_NEAR(lens().focusOffsetM, 0.011, 1e-12);
    EXPECT_FALSE(tools->fineFocus());

    // Far to the left stops at -500 mm.
    drag(onRuler, onRuler + QPoint(-6000, 0), Qt::LeftButton, Qt::NoModifier, 3);
    EXPECT_NEAR(lens().focusOffsetM, -0.5, 1e-12);

    // A double click on the ruler sets the offset back to zero in one step.
    const size_t before = steps();
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, onRuler);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lens().focusOffsetM, 0);
}

TEST_F(FocusToolsTest, ACancelledRingDragLeavesTheShowcaseAsItWas) {
    const auto g = geometry();
    const QPoint knob = showcaseFocusKnob(g.point, g.ringRadius).toPoint();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, knob);
    move(knob + QPoint(30, -30), Qt::LeftButton);
    EXPECT_TRUE(state().pendingLens);
    tools->cancelPointer();
    EXPECT_FALSE(state().pendingLens);
    EXPECT_EQ(steps(), 0u);
    EXPECT_TRUE(showcase().lens.empty());
}

TEST_F(FocusToolsTest, DroppingTheCrosshairFocusesOnWhatLiesUnderIt) {
    const auto g = geometry();
    pickedDistance = 0.30;
    drag(g.point.toPoint(), g.point.toPoint() + QPoint(40, 30));
    QTest::qWait(20);
    EXPECT_EQ(lastLabel(), "Set focus");
    ASSERT_TRUE(lens().focusPoint);
    EXPECT_EQ(lens().focusOffsetM, 0);
    // The new point lies on the ray through the drop, at the picked distance from the camera.
    const ShowcaseFocusMark mark = *providers.read(showcaseFocusMarkProvider);
    EXPECT_NEAR(glm::length(mark.camera.position - mark.focusWorld), 0.30, 1e-6);
    const auto moved = geometry();
    EXPECT_NEAR(moved.point.x(), g.point.x() + 40, 1);
    EXPECT_NEAR(moved.point.y(), g.point.y() + 30, 1);
}

TEST_F(FocusToolsTest, ThePrimaryButtonOnTheMarkNeverMovesTheCameraButTheSecondaryPans) {
    const auto g = geometry();
    drag(g.point.toPoint() + QPoint(5, 5), g.point.toPoint() + QPoint(5, 5), Qt::LeftButton);
    drag(showcaseFocusKnob(g.point, g.ringRadius).toPoint(), showcaseFocusKnob(g.point, g.ringRadius).toPoint());
    EXPECT_TRUE(showcase().orbit.empty());
    drag(g.point.toPoint(), g.point.toPoint() + QPoint(30, 0), Qt::RightButton);
    ASSERT_EQ(showcase().orbit.size(), 1u);
    EXPECT_LT(orbitKey().panX, 0);
}

TEST_F(FocusToolsTest, TheCursorShowsWhatAPressWouldTake) {
    const auto g = geometry();
    const struct {
        QPointF at;
        Qt::CursorShape shape;
    } cases[] = {
        {showcaseFocusRulerRect(g.point, g.ringRadius).center(), Qt::SizeHorCursor},
        {showcaseFocusKnob(g.point, g.ringRadius), Qt::OpenHandCursor},
        {g.point, Qt::OpenHandCursor},
        {frame.topLeft() + QPointF(10, 10), Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        move(c.at.toPoint(), Qt::NoButton);
        EXPECT_EQ(view.cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(state().focusRulerHovered, c.shape == Qt::SizeHorCursor);
    }
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, g.point.toPoint());
    EXPECT_EQ(view.cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, g.point.toPoint());
}

TEST_F(FocusToolsTest, AMissedPickKeepsTheFocusDistance) {
    const auto g = geometry();
    const ShowcaseFocusMark before = *providers.read(showcaseFocusMarkProvider);
    const double distance = glm::length(before.camera.position - before.focusWorld);
    pickedDistance.reset();
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, (g.point + QPointF(60, -80)).toPoint());
    QTest::qWait(20);
    EXPECT_EQ(lastLabel(), "Set focus");
    const ShowcaseFocusMark after = *providers.read(showcaseFocusMarkProvider);
    EXPECT_NEAR(glm::length(after.camera.position - after.focusWorld), distance, 1e-6);
}

TEST_F(FocusToolsTest, ArrowNudgesStepTheOffsetByAMillimetreOrATenth) {
    nudgeShowcaseFocus(providers, &view, true, false);
    EXPECT_EQ(lastLabel(), "Focus");
    EXPECT_NEAR(lens().focusOffsetM, 0.001, 1e-12);
    nudgeShowcaseFocus(providers, &view, true, true);
    EXPECT_NEAR(lens().focusOffsetM, 0.0011, 1e-12);
    nudgeShowcaseFocus(providers, &view, false, false);
    nudgeShowcaseFocus(providers, &view, false, false);
    EXPECT_NEAR(lens().focusOffsetM, -0.001, 1e-12);
    EXPECT_EQ(steps(), 4u);
}

class RegionToolsTest : public ViewportToolsTest {
  protected:
    RegionToolsTest() {
        setBlurMode(ShowcaseBlurMode::region);
        workspace().setFocusEditing(true);
    }
    ShowcaseBlurKey blur() { return showcase().blur.at(0).value; }
    QPointF centre() { return frame.center(); }  // the default region is centred
};

TEST_F(RegionToolsTest, TheToggleSwitchesEditingAndHidesWithoutBlur) {
    auto* toggle = view.findChild<QToolButton*>(QStringLiteral("showcase-focus-toggle"));
    ASSERT_TRUE(toggle);
    QTest::qWait(1);
    EXPECT_TRUE(toggle->isVisible());
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Blur region"));
    EXPECT_TRUE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(state().focusEditing);
    EXPECT_FALSE(toggle->isChecked());
    setBlurMode(ShowcaseBlurMode::focus);
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Focus"));
    setBlurMode(ShowcaseBlurMode::off);
    EXPECT_FALSE(toggle->isVisible());
    // Its top-right corner stands 8 px inside the frame's.
    setBlurMode(ShowcaseBlurMode::region);
    EXPECT_NEAR(toggle->geometry().right() + 1, frame.right() - 8, 1);
    EXPECT_NEAR(toggle->geometry().top(), frame.top() + 8, 1);
}

TEST_F(RegionToolsTest, MovingResizingAndDrawingEachMakeOneStep) {
    const double shorter = frame.width();
    drag(centre().toPoint(), centre().toPoint() + QPoint(35, -63));
    EXPECT_EQ(lastLabel(), "Blur region");
    EXPECT_NEAR(blur().cx(), 0.5 + 35 / frame.width(), 1e-9);
    EXPECT_NEAR(blur().cy(), 0.5 - 63 / frame.height(), 1e-9);

    // The circle's edge, straight below the new centre, resizes it.
    const ShowcaseRegionOnFrame region = showcaseRegionOnFrame(frame, blur());
    const QPoint edge = (region.centre + QPointF(0, region.outer)).toPoint();
    drag(edge, (region.centre + QPointF(0, 0.2 * shorter)).toPoint());
    EXPECT_NEAR(blur().radius(), 0.2, 0.01);
    EXPECT_EQ(steps(), 2u);

    // Drawing from a corner of the frame outwards; feather and strength are kept.
    const QPoint corner = (frame.topLeft() + QPointF(20, 20)).toPoint();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, corner);  // under 6 px: nothing
    EXPECT_EQ(steps(), 2u);
    drag(corner, corner + QPoint(0, 70));
    EXPECT_EQ(steps(), 3u);
    EXPECT_NEAR(blur().cx(), 20 / frame.width(), 0.01);
    EXPECT_NEAR(blur().radius(), 70 / shorter, 0.01);
    EXPECT_EQ(blur().feather(), ShowcaseBlurKey{}.feather());
    EXPECT_TRUE(showcase().orbit.empty());
}

TEST_F(RegionToolsTest, ACancelledDragRestoresTheRegionAndOffTheEditingNoPressIsTaken) {
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centre().toPoint());
    move(centre().toPoint() + QPoint(50, 0), Qt::LeftButton);
    EXPECT_TRUE(state().pendingBlur);
    tools->cancelPointer();
    EXPECT_FALSE(state().pendingBlur);
    EXPECT_EQ(steps(), 0u);

    workspace().setFocusEditing(false);
    drag(centre().toPoint(), centre().toPoint() + QPoint(50, 0));
    EXPECT_TRUE(showcase().blur.empty());
    EXPECT_EQ(showcase().orbit.size(), 1u);  // it orbited instead
}

// The blurred picture is sharp inside the region, blurred outside it; the overlays are drawn on top
// only while focus editing is on. VD_SHOWCASE_SHOTS names a folder to keep the pictures in.
TEST_F(RegionToolsTest, TheLivePictureIsBlurredOutsideTheRegionAndTheCircleIsDrawnOverIt) {
    ShowcaseTimeline t = showcase();
    t.blur = {{0, ShowcaseBlurKey{0.5, 0.45, 0.3, 0.4, 0.02}, {}}};
    studio.setShowcase(t);
    view.picture = checkerboard(frame.size().toSize());
    const QPoint middle = (frame.topLeft() + QPointF(0.5 * frame.width(), 0.45 * frame.height())).toPoint();
    const QPoint corner = (frame.topLeft() + QPointF(20, 20)).toPoint();
    // The blur is made off the UI thread: the view shows it once it has landed.
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            view.update();
            shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
            return localContrast(shot, corner) < 40;
        },
        20000));
    EXPECT_GT(localContrast(shot, middle + QPoint(10, 10)), 150);
    // The circle's outline passes straight above the centre in white.
    const ShowcaseRegionOnFrame region = showcaseRegionOnFrame(frame, t.blur[0].value);
    EXPECT_GT(brightestNear(shot, region.centre - QPointF(0, region.outer)), 200);

    // Strength 0 shows the picture unblurred.
    t.blur[0].value.rawStrength = 0;
    studio.setShowcase(t);
    workspace().setFocusEditing(false);
    const QImage plain = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(localContrast(plain, corner), 150);

    if (const char* folder = std::getenv("VD_SHOWCASE_SHOTS")) {
        shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/region_overlay.png"));
    }
}

TEST_F(FocusToolsTest, TheFocusMarkIsDrawnAtTheFocusPointWithItsRuler) {
    view.picture = checkerboard(frame.size().toSize());
    const auto g = geometry();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier,
                      showcaseFocusRulerRect(g.point, g.ringRadius).center().toPoint());
    move(showcaseFocusRulerRect(g.point, g.ringRadius).center().toPoint() + QPoint(18, 0), Qt::LeftButton);
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The white ring passes straight above the point; the ruler's centre tick is white.
    EXPECT_GT(brightestNear(shot, g.point - QPointF(0, g.ringRadius)), 200);
    const QRectF ruler = showcaseFocusRulerRect(g.point, g.ringRadius);
    EXPECT_GT(brightestNear(shot, QPointF(ruler.center().x(), ruler.bottom() - 3)), 200);
    if (const char* folder = std::getenv("VD_SHOWCASE_SHOTS")) {
        shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/focus_overlay.png"));
    }
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, ruler.center().toPoint() + QPoint(18, 0));
}

}  // namespace
}  // namespace vd
