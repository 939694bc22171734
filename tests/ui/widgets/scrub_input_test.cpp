/*
 * Tests the scrub input, a number box that is changed by dragging across it, panning on a trackpad
 * or typing. The first test checks the drag arithmetic alone; the others send events to a real
 * widget and compare the log its callbacks fill with start, change and end entries. The final two
 * look at pixels: one takes a snapshot, the other compares single points of several pictures.
 */
#include "ui/widgets/scrub_input.h"
#include "ui/widgets/scrub_drag.h"

#include "widgets_fixture.h"

#include <QLineEdit>
#include <QPointingDevice>
#include <QWheelEvent>

namespace vd {
namespace {

// On a track of 191 px a range of 100 gives about 0.52 per pixel, finer than the step of 1, so the
// range is spread over the track. A range of 360 would give about 1.88, coarser than the step, so
// there each pixel moves one step.
TEST(ScrubDrag, AutoPicksTheFinerOfOneStepAndTheRangeOverTheTrack) {
    const ScrubRange hundred{0.0, 100.0, 1};
    EXPECT_FALSE(scrubStepPerPixel(hundred, ScrubLinearDrag::automatic, 191));
    EXPECT_DOUBLE_EQ(scrubValueFromDrag(hundred, 0, 191, 191, false), 100);
    EXPECT_DOUBLE_EQ(scrubValueFromDrag(hundred, 0, 19.1, 191, false), 10) << "Shift: a tenth";
    EXPECT_DOUBLE_EQ(scrubValueFromDrag(hundred, 0, 500, 191, false), 100);

    const ScrubRange degrees{0.0, 360.0, 1};
    EXPECT_TRUE(scrubStepPerPixel(degrees, ScrubLinearDrag::automatic, 191));
    EXPECT_DOUBLE_EQ(scrubValueFromDrag(degrees, 10, 5, 191, true), 15);
    EXPECT_DOUBLE_EQ(scrubValueFromDrag(degrees, 10, 900, 191, true), 360);

    // Without bounds there is no range to spread over the track, so even never ends up with steps
    // per pixel: -3 px x 0.5 = -1.5.
    const ScrubRange open{std::nullopt, std::nullopt, 0.5};
    EXPECT_TRUE(scrubStepPerPixel(open, ScrubLinearDrag::never, 191)) << "unbounded: steps per pixel";
    EXPECT_DOUBLE_EQ(scrubValueFromDrag(open, 0, -3, 191, true), -1.5);
    const ScrubRange noStep{0.0, std::nullopt, 0};
    EXPECT_DOUBLE_EQ(scrubValueFromDrag(noStep, 2, 3, 191, true), 5) << "a step of 0 moves 1 per pixel";
    // The grid runs 1, 3, 5 and so on. 4 is 1.5 steps above the minimum, which rounds to 2 steps,
    // and 1 + 2 x 2 = 5.
    EXPECT_DOUBLE_EQ(ScrubRange({1.0, 10.0, 2}).snap(4.0), 5) << "grid anchored at min, halves away from zero";
}

class ScrubInputTest : public test::WidgetsTest {
  protected:
    std::vector<std::string> calls;
    ScrubInputOptions options(double value = 0) {
        ScrubInputOptions o;
        o.label = "Opacity";
        o.value = value;
        o.range = {0.0, 100.0, 1};
        o.unit = "%";
        o.onChangeStart = [this] { calls.push_back("start"); };
        o.onChanged = [this](double v) { calls.push_back("change " + std::to_string(int(v))); };
        o.onChangeEnd = [this](double v) { calls.push_back("end " + std::to_string(int(v))); };
        return o;
    }
};

TEST_F(ScrubInputTest, AMouseDragAcrossTheTrackCoversTheRange) {
    auto* input = new ScrubInput(*container, options(), window.get());
    input->setGeometry(0, 0, 200, 32);
    input->show();
    // From x 4 to 195 is 191 px, the track's length in a box 200 wide, and so the full range. The
    // number of change entries isn't fixed, so just the two ends of the log are compared; the size
    // check keeps front and back off an empty vector.
    QTest::mousePress(input, Qt::LeftButton, {}, QPoint(4, 16));
    QTest::mouseMove(input, QPoint(104, 16));
    QTest::mouseMove(input, QPoint(195, 16));
    QTest::mouseRelease(input, Qt::LeftButton, {}, QPoint(195, 16));
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "start");
    EXPECT_EQ(calls.back(), "end 100");

    calls.clear();
    input->setValue(0);
    input->dragStart(false);
    // true is the slow drag: 191 px count as 19.1, and 19.1 / 191 x 100 = 10.
    input->dragUpdate(191, true);
    input->dragEnd();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "change 10", "end 10"}));
}

TEST_F(ScrubInputTest, ATrackpadPanFollowsTheFingersWhateverTheScrollDirection) {
    // Static, so that the device outlives the wheel events, which hold a pointer to it.
    static const QPointingDevice touchpad("test touchpad", 4242, QInputDevice::DeviceType::TouchPad,
                                          QPointingDevice::PointerType::Finger, QInputDevice::Capability::Scroll, 2, 0);
    auto* input = new ScrubInput(*container, options(50), window.get());
    input->setGeometry(0, 0, 200, 32);
    input->show();
    const auto pan = [&](Qt::ScrollPhase phase, int dx, bool inverted) {
        QWheelEvent event(QPointF(10, 10), input->mapToGlobal(QPointF(10, 10)), QPoint(dx, 0), QPoint(dx * 4, 0),
                          Qt::NoButton, Qt::NoModifier, phase, inverted, Qt::MouseEventNotSynthesized, &touchpad);
        QApplication::sendEvent(input, &event);
    };
    // Fingers moving 10 px to the right: Qt reports +10 with natural scrolling, -10 without.
    for (const bool natural : {true, false}) {
        calls.clear();
        input->setValue(50);
        pan(Qt::ScrollBegin, 0, natural);
        // With the inverted flag taken into account both passes mean 10 px to the right. 10 x 100
        // / 191 is about 5.2, so 50 is logged as 55.
        pan(Qt::ScrollUpdate, natural ? 10 : -10, natural);
        pan(Qt::ScrollEnd, 0, natural);
        EXPECT_EQ(calls, (std::vector<std::string>{"start", "change 55", "end 55"})) << "natural " << natural;
        EXPECT_EQ(TrackpadScrollDirection::naturalScrolling(), natural);
    }
    // The scroll direction is static state that outlasts this test, and the last pass leaves it at
    // false. Setting it back keeps that from reaching tests that run later in the same process.
    TrackpadScrollDirection::remember(true);
}

TEST_F(ScrubInputTest, TypingCommitsClampedRealChangesOnly) {
    auto* input = new ScrubInput(*container, options(2.7), window.get());
    input->setGeometry(0, 0, 200, 32);
    input->show();
    EXPECT_EQ(input->formatValue(input->displayValue()), "2 %");
    QTest::mouseDClick(input, Qt::LeftButton);
    ASSERT_TRUE(input->isEditing());
    EXPECT_EQ(input->editor()->text(), "2");
    QTest::keyClick(input->editor(), Qt::Key_Return);
    EXPECT_TRUE(calls.empty()) << "the unchanged text must not turn 2.7 into 2";

    QTest::mouseDClick(input, Qt::LeftButton);
    input->editor()->setText("150");
    QTest::keyClick(input->editor(), Qt::Key_Return);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "change 100", "end 100"}));

    calls.clear();
    input->setValue(100);
    QTest::mouseDClick(input, Qt::LeftButton);
    // 40 is in range and differs from 100, so Enter would have reported it; the empty log is down
    // to Escape.
    input->editor()->setText("40");
    QTest::keyClick(input->editor(), Qt::Key_Escape);
    EXPECT_FALSE(input->isEditing());
    EXPECT_TRUE(calls.empty());

    QTest::mouseDClick(input, Qt::LeftButton);
    input->editor()->setText("1-2");
    QTest::keyClick(input->editor(), Qt::Key_Return);
    EXPECT_TRUE(calls.empty()) << "a number is read whole";
}

TEST_F(ScrubInputTest, ScreenshotOfScrubInputs) {
    window->resize(260, 130);
    auto* panel = new QWidget(window.get());
    panel->setGeometry(window->rect());
    panel->setAutoFillBackground(true);
    QPalette background;
    background.setColor(QPalette::Window, QColor::fromRgba(palette().background));
    panel->setPalette(background);
    ScrubInputOptions a = options(64);
    a.showLabel = true;
    auto* first = new ScrubInput(*container, a, panel);
    first->setGeometry(16, 12, 228, 32);
    ScrubInputOptions b = options(12.5);
    b.decimals = 2;
    b.unit = "px";
    b.range = {0.0, 40.0, 0.5};
    auto* second = new ScrubInput(*container, b, panel);
    second->setGeometry(16, 50, 228, 32);
    hover(*second);
    ScrubInputOptions c = options(45);
    c.unit = "\u00B0";
    c.range = {std::nullopt, std::nullopt, 1};
    auto* third = new ScrubInput(*container, c, panel);
    third->setGeometry(16, 88, 228, 32);
    panel->show();
    QTest::qWait(20);
    snapshot(*panel, "scrub_inputs_dark");
}

// The handle passes behind the value: where the value's glyphs stand, the box looks as it does
// with the handle elsewhere; above and below them the handle still shows.
TEST_F(ScrubInputTest, TheHandleNeverStandsInTheValuesColumn) {
    auto shot = [&](double value) {
        ScrubInputOptions o = options(value);
        o.unit = "xxxxxx";  // the same glyphs in the same place for every value
        auto* scrub = new ScrubInput(*container, o, window.get());
        scrub->setGeometry(0, 0, 200, 32);
        scrub->show();
        // grab paints this widget and its children but not its siblings, so the inputs from
        // earlier calls, which still lie at the same place in the window, don't show in the
        // picture.
        return scrub->grab().toImage();
    };
    const QImage under = shot(80);      // the handle from 0.8 x 191 + 2 = 154.8, within the value's column
    const QImage elsewhere = shot(60);  // the handle and the fill end left of those columns
    for (int x = 156; x <= 158; ++x)
        for (int y : {12, 16, 24}) EXPECT_EQ(under.pixel(x, y), elsewhere.pixel(x, y)) << "column " << x << ", row " << y;
    // Left of the text the handle is drawn as usual: 0.6 x 191 + 2 = 116.6.
    EXPECT_NE(elsewhere.pixel(118, 16), shot(20).pixel(118, 16));
}

}  // namespace
}  // namespace vd
