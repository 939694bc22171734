/*
 * Tests the property slider from its parts up to the whole widget: first the plain functions for
 * the curve, the text, clamping and the track's fill, then a real slider driven by simulated
 * clicks and keys. The widget tests read a log that the option callbacks write to, so one
 * comparison checks which callbacks ran, in what order and with what value. The last test paints
 * three rows in two themes for snapshots.
 */
#include "ui/widgets/property_slider.h"
#include "ui/widgets/emissive_slider_shapes.h"
#include "ui/widgets/range_clamp.h"
#include "ui/widgets/slider_curve.h"
#include "ui/widgets/slider_value_text.h"

#include "widgets_fixture.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace vd {
namespace {

// The curve for 500 gives the lower half of the track to 0 to 20 in a straight line, 40 per unit
// of position, so 0.25 is 10. The upper half covers the rest, from 20 to 500. toPosition has to
// undo toValue in both halves, or the thumb would stand beside its value.
TEST(SliderCurve, HasAFineLinearHalfAndReachesItsMax) {
    const SliderCurve curve = SliderCurve::reaching(500);
    EXPECT_DOUBLE_EQ(curve.toValue(0.25), 10);
    EXPECT_DOUBLE_EQ(curve.toValue(0.5), 20);
    EXPECT_NEAR(curve.toValue(1), 500, 1e-9);
    EXPECT_DOUBLE_EQ(curve.toPosition(10), 0.25);
    EXPECT_NEAR(curve.toPosition(curve.toValue(0.8)), 0.8, 1e-12);
    EXPECT_DOUBLE_EQ(curve.toValue(7), curve.toValue(1)) << "positions are clamped";

    const SliderCurve bipolar = SliderCurve::reaching(100, true);
    EXPECT_DOUBLE_EQ(bipolar.toValue(0.5), 0);
    EXPECT_NEAR(bipolar.toValue(0), -100, 1e-9);
    // With the second argument true, zero sits at the centre and the left side has its own fine
    // half: -20 lies midway between the centre and the left end, so at 0.25.
    EXPECT_DOUBLE_EQ(bipolar.toPosition(-20), 0.25);

    // A range of zero width must not end in a division by zero.
    EXPECT_DOUBLE_EQ(SliderCurve::linear(0).toPosition(5), 0) << "a zero range maps to 0";
    EXPECT_EQ(SliderCurve::reaching(500), SliderCurve::reaching(500));
    EXPECT_EQ(SliderCurve::reaching(500).hash(), SliderCurve::reaching(500).hash());
}

TEST(SliderValueText, FormatsWholeNumbersAsIntegersAndParsesWholeTextsOnly) {
    // Whether a number is whole is decided after rounding: -0.001 at two decimals becomes 0 and
    // shows neither decimals nor a minus sign, while 12.5 keeps both of its decimals.
    for (const auto& [value, decimals, text] :
         {std::tuple{12.0, 2, "12"}, std::tuple{12.5, 2, "12.50"}, std::tuple{3.0, 2, "3"}, std::tuple{2.5, 2, "2.50"},
          std::tuple{2.7, 0, "3"}, std::tuple{-0.001, 2, "0"}, std::tuple{40.0, 0, "40"}})
        EXPECT_EQ(formatSliderValue(value, decimals), QString(text)) << value;
    EXPECT_EQ(parseWholeNumber(" 150 "), 150.0);
    EXPECT_EQ(parseWholeNumber("-2.5"), -2.5);
    for (const char* bad : {"1-2", "", "abc", "1e999", "nan", "2.5x", "--1"})
        EXPECT_FALSE(parseWholeNumber(bad).has_value()) << bad;
    EXPECT_EQ(clampLowerWins(5, 10, 0), 10) << "crossed bounds: the lower one wins";
    EXPECT_EQ(clampLowerWins(5, 0, 10), 5);
}

TEST(EmissiveSliderTrack, ActivePartRunsFromTheOriginToTheThumb) {
    const QRectF track(10, 0, 200, 3);
    EXPECT_EQ(EmissiveSliderTrackShape::activeRectFor(true, std::nullopt, track, 60), QRectF(10, 0, 50, 3));
    // Origin at the centre, thumb at -50 of -100..100: from the thumb to the centre.
    EXPECT_EQ(EmissiveSliderTrackShape::activeRectFor(true, 0.5, track, 60), QRectF(60, 0, 50, 3));
    EXPECT_EQ(EmissiveSliderTrackShape::activeRectFor(true, std::nullopt, track, 900), QRectF(10, 0, 200, 3));
    // With the first argument false the fill runs from the thumb to the right end: from 160 to 10
    // + 200 = 210, so 50 wide.
    EXPECT_EQ(EmissiveSliderTrackShape::activeRectFor(false, std::nullopt, track, 160), QRectF(160, 0, 50, 3));
}

class PropertySliderTest : public test::WidgetsTest {
  protected:
    std::vector<std::string> calls;
    PropertySliderOptions backlight() {
        PropertySliderOptions options;
        options.label = "Keyboard backlight";
        options.value = 40;
        options.min = 0;
        options.max = 100;
        options.unit = " % ";
        // The callbacks log the value cut to an int, so 12.5 would appear as 12 and fractions
        // can't be seen in calls.
        options.onChangeStart = [this](double v) { calls.push_back("start " + std::to_string(int(v))); };
        options.onChanged = [this](double v) { calls.push_back("change " + std::to_string(int(v))); };
        options.onChangeEnd = [this](double v) { calls.push_back("end " + std::to_string(int(v))); };
        return options;
    }
};

TEST_F(PropertySliderTest, TheValueBoxCommitsClampedChangesOnlyAndEscapeCancels) {
    auto* slider = new PropertySlider(*container, backlight(), window.get());
    slider->setGeometry(10, 10, 260, 32);
    slider->show();
    SliderValueField* field = slider->valueField();
    EXPECT_EQ(field->displayText(), "40 %");

    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->isEditing());
    EXPECT_EQ(field->editor()->text(), "40");
    field->editor()->setText("140");
    QTest::keyClick(field->editor(), Qt::Key_Return);
    // start carries the value before the edit, 40, while change and end carry the typed 140
    // clamped to the maximum of 100.
    EXPECT_EQ(calls, (std::vector<std::string>{"start 40", "change 100", "end 100"}));

    calls.clear();
    QTest::mouseClick(field, Qt::LeftButton);
    field->editor()->setText("12");
    QTest::keyClick(field->editor(), Qt::Key_Escape);
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(calls.empty()) << "Escape reports nothing";

    // The unchanged text reports nothing, even where the box shows a rounded value.
    PropertySliderOptions rounded = backlight();
    rounded.value = 2.7;
    // The box shows 2.7 as 3. If Enter took that 3 as a new number, opening and closing the editor
    // would move the value, so an untouched text has to count as no change.
    slider->setValue(2.7);
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(field->editor()->text(), "3");
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_TRUE(calls.empty());

    QTest::mouseClick(field, Qt::LeftButton);
    field->editor()->setText("1-2");
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_TRUE(calls.empty()) << "not a number";
}

TEST_F(PropertySliderTest, DraggingMapsThroughTheCurve) {
    PropertySliderOptions options = backlight();
    options.max = 500;
    options.curve = SliderCurve::reaching(500);
    options.value = 0;
    auto* slider = new PropertySlider(*container, options, window.get());
    slider->setGeometry(0, 0, 262, 32);
    slider->show();
    const QRectF track = slider->trackRect();
    EXPECT_DOUBLE_EQ(slider->positionOf(10), 0.25);
    const int x = int(track.left() + 0.25 * track.width());
    // The press lands away from the thumb, which stands at 0, and start already reports 10, the
    // value under the mouse. A typed change differs: there start reports the old value.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(x, 16));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(x, 16));
    EXPECT_EQ(calls, (std::vector<std::string>{"start 10", "change 10", "end 10"}));
}

TEST_F(PropertySliderTest, ScreenshotOfSliderRows) {
    for (const AppThemeId theme : {AppThemeId::classicDark, AppThemeId::light}) {
        setTheme(theme);
        auto* panel = new QWidget(window.get());
        panel->setAutoFillBackground(true);
        QPalette background;
        background.setColor(QPalette::Window, QColor::fromRgba(palette().background));
        panel->setPalette(background);
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(16, 12, 16, 12);
        PropertySliderOptions a = backlight();
        // Made without a parent: addWidget gives the slider to the panel, so deleting the panel at
        // the end of each pass deletes its rows too.
        column->addWidget(new PropertySlider(*container, a));
        PropertySliderOptions b = backlight();
        b.min = -100;
        b.value = -50;
        b.origin = 0;
        b.unit = "";
        column->addWidget(new PropertySlider(*container, b));
        PropertySliderOptions c = backlight();
        c.value = 12.5;
        c.decimals = 2;
        c.unit = "px";
        column->addWidget(new PropertySlider(*container, c));
        panel->resize(300, 130);
        panel->show();
        QTest::qWait(20);
        snapshot(*panel, theme == AppThemeId::light ? "slider_light" : "slider_dark");
        delete panel;
    }
}

}  // namespace
}  // namespace vd
