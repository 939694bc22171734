#include "ui/color_picker/advanced_color_picker.h"

#include "picker_fixture.h"
#include "state/library/recent_fills.h"
#include "ui/color_picker/gradient_stop_bar.h"
#include "ui/widgets/scrub_input.h"

#include <QPainter>

#include <nlohmann/json.hpp>

#include <numbers>

namespace vd {
namespace {

struct Reports {
    std::vector<FillStyle> changed;
    std::vector<FillStyle> ended;
    std::vector<std::string> order;
};

class AdvancedColorPickerTest : public test::PickerTest {
  protected:
    AdvancedColorPicker* open(const FillStyle& fill, Reports& reports) {
        auto* picker = new AdvancedColorPicker(
            *container, fill,
            [&reports](const FillStyle& f) {
                reports.changed.push_back(f);
                reports.order.push_back("changed");
            },
            [&reports](const FillStyle& f) {
                reports.ended.push_back(f);
                reports.order.push_back("end");
            },
            {}, window.get());
        picker->move(20, 20);
        picker->show();
        QTest::qWait(10);
        return picker;
    }

    static void submit(ColorInputField* field, const QString& text) {
        field->edit()->setFocus();
        field->edit()->selectAll();
        QTest::keyClicks(field->edit(), text);
        QTest::keyClick(field->edit(), Qt::Key_Return);
    }
};

TEST_F(AdvancedColorPickerTest, APresetTapReportsCommitsAndIsStoredFirstInTheRecentColours) {
    Reports reports;
    auto* picker = open(SolidFill{0x80102030u}, reports);
    for (auto* swatch : picker->presetPalette()->swatches()) EXPECT_FALSE(swatch->selected());
    auto* first = picker->presetPalette()->swatches().at(0);
    QTest::mouseClick(first, Qt::LeftButton);

    ASSERT_EQ(reports.order, (std::vector<std::string>{"changed", "end"}));
    EXPECT_EQ(reports.changed[0], FillStyle(SolidFill{0xFFCDD6F4u}));
    EXPECT_EQ(reports.ended[0], FillStyle(SolidFill{0xFFCDD6F4u}));
    const auto stored = prefs->getString(RecentColorsNotifier::preferenceKey);
    ASSERT_TRUE(stored);
    const Json list = Json::parse(*stored);
    ASSERT_TRUE(list.is_array());
    EXPECT_EQ(list[0], 4291679988u);

    QTest::qWait(10);
    ASSERT_TRUE(picker->presetPalette()->swatches().at(0)->selected());
    ASSERT_EQ(picker->recentColors()->swatches().size(), 1u);
    EXPECT_TRUE(picker->recentColors()->swatches()[0]->selected());
    EXPECT_EQ(picker->colorInputs()->hexField()->edit()->text(), "cdd6f4");
}

TEST_F(AdvancedColorPickerTest, TheGradientTabStartsFromTheDarkenedColourAndSolidReturnsIt) {
    Reports reports;
    auto* picker = open(SolidFill{0xFF336699u}, reports);
    QTest::mouseClick(picker->modeTabs(), Qt::LeftButton, {}, picker->modeTabs()->segmentRect(1).center().toPoint());
    ASSERT_EQ(reports.changed.size(), 1u);
    ASSERT_TRUE(reports.changed[0].isGradient());
    const GradientFill& gradient = *reports.changed[0].gradient();
    EXPECT_EQ(gradient.type, GradientType::linear);
    EXPECT_DOUBLE_EQ(gradient.angle, std::numbers::pi / 2);
    EXPECT_EQ(gradient.stops, (std::vector<GradientStop>{{0xFF336699u, 0.0}, {0xFF0F1F2Eu, 1.0}}));
    ASSERT_EQ(reports.ended.size(), 1u);
    EXPECT_EQ(reports.ended[0], reports.changed[0]);
    EXPECT_EQ(container->read(recentGradientsProvider).at(0), gradient);
    EXPECT_TRUE(container->read(recentColorsProvider).at(0).isGradient());
    EXPECT_TRUE(picker->isGradientMode());

    QTest::qWait(10);
    QTest::mouseClick(picker->modeTabs(), Qt::LeftButton, {}, picker->modeTabs()->segmentRect(0).center().toPoint());
    EXPECT_EQ(reports.ended.back(), FillStyle(SolidFill{0xFF336699u}));
    EXPECT_EQ(container->read(recentColorsProvider).at(0), FillStyle(SolidFill{0xFF336699u}));
}

TEST_F(AdvancedColorPickerTest, ARecentGradientSwitchesModeAndThePaletteStaysCollapsedAcrossInputs) {
    GradientFill recent;
    recent.type = GradientType::sweep;
    recent.stops = {{0x80FF0000u, 0.0}, {0xFF0000FFu, 1.0}};
    container->notifier(recentColorsProvider).addFill(recent);
    container->notifier(recentColorsProvider).add(0xFF00FF00u);
    Reports reports;
    auto* picker = open(SolidFill{0xFF00FF00u}, reports);

    QTest::mouseClick(picker->presetPalette()->headerLabel(), Qt::LeftButton);
    EXPECT_FALSE(picker->paletteExpanded());
    EXPECT_TRUE(picker->presetPalette()->swatches().empty());
    picker->setFill(SolidFill{0xFF101010u});
    QTest::qWait(10);
    EXPECT_FALSE(picker->paletteExpanded());
    EXPECT_TRUE(picker->presetPalette()->swatches().empty());
    EXPECT_TRUE(reports.order.empty()) << "a new input reports nothing";

    const auto swatches = picker->recentColors()->swatches();
    ASSERT_EQ(swatches.size(), 2u);
    EXPECT_TRUE(swatches[1]->fill().isGradient());
    QTest::mouseClick(swatches[1], Qt::LeftButton);
    EXPECT_TRUE(picker->isGradientMode());
    EXPECT_EQ(picker->currentColor(), 0x80FF0000u) << "the first stop's colour";
    ASSERT_EQ(reports.order, (std::vector<std::string>{"changed", "end"}));
    EXPECT_EQ(reports.ended[0], FillStyle(recent));
    EXPECT_EQ(container->read(recentGradientsProvider).at(0), recent);
}

TEST_F(AdvancedColorPickerTest, HexAndRgbFieldsApplyValidEntriesOnly) {
    Reports reports;
    auto* picker = open(SolidFill{0x80102030u}, reports);
    ColorInputs* inputs = picker->colorInputs();
    EXPECT_EQ(inputs->hexField()->edit()->text(), "102030") << "six digits, without the opacity";

    submit(inputs->hexField(), "#FFF");
    ASSERT_EQ(reports.ended.size(), 1u);
    EXPECT_EQ(reports.ended.back(), FillStyle(SolidFill{0x80FFFFFFu}));
    EXPECT_EQ(inputs->hexField()->edit()->text(), "ffffff");

    submit(inputs->hexField(), "##ab#c");
    EXPECT_EQ(reports.ended.back(), FillStyle(SolidFill{0x80AABBCCu}));

    for (const QString text : {"12345", "1234567"}) {
        submit(inputs->hexField(), text);
        EXPECT_EQ(reports.ended.size(), 2u) << text.toStdString();
        EXPECT_EQ(inputs->hexField()->edit()->text(), text) << "the typed text stays";
    }

    inputs->redField()->setText("300");
    inputs->greenField()->setText("");
    submit(inputs->blueField(), "7");
    EXPECT_EQ(reports.ended.back(), FillStyle(SolidFill{0x80FF0007u}));

    // Letters never enter the numeric fields, nor non-hex ones the hex field.
    inputs->redField()->edit()->clear();
    QTest::keyClicks(inputs->redField()->edit(), "1a2");
    EXPECT_EQ(inputs->redField()->edit()->text(), "12");
    inputs->hexField()->edit()->clear();
    QTest::keyClicks(inputs->hexField()->edit(), "#xAz9");
    EXPECT_EQ(inputs->hexField()->edit()->text(), "#A9");
}

TEST_F(AdvancedColorPickerTest, DragsReportEveryMoveAndCommitOnceAndAClickChangesNothing) {
    Reports reports;
    auto* picker = open(SolidFill{0xFFFF0000u}, reports);
    SaturationValueRect* sv = picker->saturationValueRect();
    QTest::mouseClick(sv, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(reports.order.empty());

    drag(sv, QPoint(0, SaturationValueRect::height), QPoint(sv->width() + 40, -30));
    EXPECT_EQ(reports.ended.size(), 1u);
    ASSERT_GE(reports.changed.size(), 5u) << "the start and each move";
    EXPECT_EQ(reports.changed.front(), FillStyle(SolidFill{0xFF000000u})) << "bottom-left is black";
    EXPECT_EQ(reports.changed.back(), FillStyle(SolidFill{0xFFFF0000u})) << "clamped to full saturation and value";
    EXPECT_EQ(picker->hsv().hue, 0);

    // The hue survives a drag through black: it is kept, not recomputed from the colour.
    drag(picker->hueBar(), QPoint(5, 7), QPoint(picker->hueBar()->width() + 50, 7));
    EXPECT_DOUBLE_EQ(picker->hsv().hue, 360);
    drag(sv, QPoint(10, 10), QPoint(0, SaturationValueRect::height + 5));
    EXPECT_DOUBLE_EQ(picker->hsv().hue, 360);

    drag(picker->opacityBar(), QPoint(100, 7), QPoint(picker->opacityBar()->width() / 2, 7));
    EXPECT_NEAR(picker->alpha(), 0.5, 0.01);
    EXPECT_EQ(picker->colorInputs()->hexField()->edit()->text(), "000000");
}

TEST_F(AdvancedColorPickerTest, TheStopEditorFollowsItsStopWhenANewGradientArrives) {
    GradientFill gradient;
    gradient.stops = {{0xFFFF0000u, 0.0}, {0xFF00FF00u, 0.5}, {0xFF0000FFu, 1.0}};
    Reports reports;
    auto* picker = open(gradient, reports);
    ASSERT_TRUE(picker->gradientEditor());
    picker->gradientEditor()->onEditStopColor(2, 0xFF0000FFu);
    QTest::qWait(10);
    ASSERT_EQ(picker->editingStop(), 2);
    EXPECT_FALSE(picker->gradientEditor());
    EXPECT_TRUE(reports.order.empty()) << "opening the stop editor reports nothing";

    // A pick for stop 2 arrives as a new gradient: the controls show that stop's new colour.
    GradientFill picked = gradient;
    picked.stops[2].color = 0xFF808000u;
    picker->setFill(picked);
    EXPECT_EQ(picker->editingStop(), 2);
    EXPECT_EQ(picker->currentColor(), 0xFF808000u);

    // The next drag changes stop 2 from that colour, leaving stops 0 and 1 alone.
    drag(picker->opacityBar(), QPoint(10, 7), QPoint(picker->opacityBar()->width(), 7));
    ASSERT_FALSE(reports.changed.empty());
    const GradientFill live = *reports.changed.back().gradient();
    EXPECT_EQ(live.stops[0].color, 0xFFFF0000u);
    EXPECT_EQ(live.stops[1].color, 0xFF00FF00u);
    EXPECT_EQ(live.stops[2].color, 0xFF808000u);
    ASSERT_EQ(reports.ended.size(), 1u);
    EXPECT_EQ(container->read(recentGradientsProvider).at(0), live);

    submit(picker->colorInputs()->hexField(), "123456");
    EXPECT_EQ(reports.ended.back().gradient()->stops[2].color, 0xFF123456u);
    EXPECT_EQ(reports.ended.size(), 2u);

    QTest::mouseClick(picker->backButton(), Qt::LeftButton);
    QTest::qWait(10);
    ASSERT_TRUE(picker->gradientEditor());
    EXPECT_EQ(picker->gradientEditor()->selectedIndex(), 0);
    EXPECT_FALSE(picker->editingStop());
}

TEST_F(AdvancedColorPickerTest, GradientEditorShowsAnglesAndEditsStopsWithTheBar) {
    GradientFill gradient;
    gradient.angle = -std::numbers::pi / 2;
    gradient.stops = {{0xFF000000u, 0.0}, {0xFFFFFFFFu, 1.0}};
    Reports reports;
    auto* picker = open(gradient, reports);
    GradientEditor* editor = picker->gradientEditor();
    ASSERT_EQ(editor->parameterInputs().size(), 1u);
    EXPECT_DOUBLE_EQ(editor->parameterInputs()[0]->displayValue(), 270);
    EXPECT_FALSE(editor->deleteButton()) << "two stops: nothing to delete";

    // Typing 360 stores a full turn, which shows as 0.
    ScrubInput* angle = editor->parameterInputs()[0];
    angle->startEditing();
    angle->editor()->setText("360");
    QTest::keyClick(angle->editor(), Qt::Key_Return);
    ASSERT_FALSE(reports.changed.empty());
    EXPECT_NEAR(reports.changed.back().gradient()->angle, 2 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(picker->gradientEditor()->parameterInputs()[0]->displayValue(), 0, 1e-9);

    GradientStopBar* bar = editor->stopBar();
    const int w = static_cast<int>(bar->stripWidth());
    const int x1 = static_cast<int>(bar->stopX(1.0));
    reports = {};
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x1 - 9, 12));
    EXPECT_TRUE(reports.order.empty()) << "9 px from a stop selects it";
    EXPECT_EQ(editor->selectedIndex(), 1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x1 - 10, 12));
    ASSERT_EQ(reports.order, (std::vector<std::string>{"changed", "end"})) << "10 px inserts";
    const std::vector<GradientStop> inserted = reports.changed.back().gradient()->stops;
    ASSERT_EQ(inserted.size(), 3u);
    EXPECT_NEAR(inserted[1].position, double(w - 10) / w, 1e-9);
    EXPECT_EQ(editor->selectedIndex(), 1);
    QTest::qWait(10);
    EXPECT_TRUE(editor->deleteButton());

    // Dragging the middle handle 41 px down takes its stop off; 40 px would not.
    reports = {};
    const QPoint handle(static_cast<int>(bar->stopX(inserted[1].position)), 32);
    drag(bar, handle, handle + QPoint(0, 40));
    EXPECT_EQ(reports.ended.size(), 1u);
    EXPECT_EQ(picker->gradient().stops.size(), 3u);
    drag(bar, handle, handle + QPoint(0, 41));
    EXPECT_EQ(picker->gradient().stops.size(), 2u);
    EXPECT_EQ(editor->selectedIndex(), 1) << "the stop that took its index";
    EXPECT_EQ(reports.ended.size(), 2u);

    // With two stops a drag far off only moves the stop, and still commits.
    drag(bar, QPoint(static_cast<int>(bar->stopX(0)), 32), QPoint(static_cast<int>(bar->stopX(0)) + 20, 120));
    EXPECT_EQ(picker->gradient().stops.size(), 2u);
    EXPECT_NEAR(picker->gradient().stops[0].position, 20.0 / w, 1e-9);
    EXPECT_EQ(reports.ended.size(), 3u);
}

TEST_F(AdvancedColorPickerTest, ScreenshotsOfSolidAndGradientModes) {
    container->notifier(recentColorsProvider).add(0xFFF38BA8u);
    container->notifier(recentColorsProvider).add(0x8089B4FAu);
    for (const int mode : {0, 1, 2}) {
        const bool gradientMode = mode > 0;
        auto* panel = new QWidget(window.get());
        panel->setAutoFillBackground(true);
        QPalette background;
        background.setColor(QPalette::Window, QColor::fromRgba(container->read(tessarynPaletteProvider).background));
        panel->setPalette(background);
        GradientFill gradient;
        gradient.stops = {{0xFFFF6B6Bu, 0.0}, {0xFFFFA07Au, 0.4}, {0xFF7400B8u, 1.0}};
        const FillStyle fill = gradientMode ? FillStyle(gradient) : FillStyle(SolidFill{0xFF336699u});
        auto* picker = new AdvancedColorPicker(
            *container, fill, [](const FillStyle&) {}, [](const FillStyle&) {}, [](std::optional<int>) {}, panel);
        picker->move(12, 12);
        if (mode == 2) picker->gradientEditor()->onEditStopColor(2, 0xFF7400B8u);
        panel->show();
        picker->show();
        QTest::qWait(30);
        panel->resize(264, picker->height() + 24);
        QTest::qWait(30);
        const QImage image = snapshot(*panel, mode == 2      ? "picker_stop_color"
                                              : gradientMode ? "picker_gradient"
                                                             : "picker_solid");
        EXPECT_GT(image.height(), 300);
        delete panel;
    }
}

}  // namespace
}  // namespace vd
