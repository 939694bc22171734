/*
 * Clicks the small controls of a property panel and reads back what they report, show or measure.
 * Callbacks append to a vector, so a missing report and a doubled one both fail the test. One test
 * saves a picture of a full panel in each theme, and the last one follows a dropdown from its
 * shown option through its menu to a choice.
 */
#include "ui/widgets/property/property_row.h"

#include "widgets_fixture.h"

#include <QVBoxLayout>

namespace vd {
namespace {

class PropertyRowTest : public test::WidgetsTest {};

TEST_F(PropertyRowTest, SmallControlsReportTheOppositeOrTheTappedSegment) {
    std::vector<int> chosen;
    auto* segmented = new TessarynSegmentedControl(
        *container, {"Fit", "Fill", "Crop"}, 1, [&](int i) { chosen.push_back(i); }, 32, 4, window.get());
    segmented->setGeometry(10, 10, 240, 32);
    segmented->show();
    // The click point comes from segmentRect(), because the widths of segments can depend on their
    // labels and no fixed x would be sure to hit.
    QTest::mouseClick(segmented, Qt::LeftButton, {}, segmented->segmentRect(1).center().toPoint());
    EXPECT_TRUE(chosen.empty()) << "the selected segment does not react";
    QTest::mouseClick(segmented, Qt::LeftButton, {}, segmented->segmentRect(2).center().toPoint());
    EXPECT_EQ(chosen, std::vector<int>{2});

    std::vector<bool> toggled;
    auto* toggle = new TessarynSwitch(
        *container, true, [&](bool v) { toggled.push_back(v); }, window.get());
    toggle->show();
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The switch starts on, so a click has to report false.
    EXPECT_EQ(toggled, std::vector<bool>{false});

    auto* row = new PropertyRow(*container, "A label far too long for its column", new QWidget, nullptr, QString("t"),
                                window.get());
    row->resize(300, 32);
    row->show();
    // The label keeps to its 72 px column however long its text, so it takes no room from the
    // control beside it.
    EXPECT_EQ(row->labelWidget()->width(), 72);
}

TEST_F(PropertyRowTest, SegmentsGrowForALongLabelBeforeItWrapsShrinksOrIsCut) {
    struct Case {
        const char* name;
        QStringList labels;
        int width;
        bool equal;
        bool cut;
    } cases[] = {
        {"short labels share equally", {"Left", "Right"}, 140, true, false},
        {"a long one takes the room it needs", {"Phantom black", "Cream", "Navy"}, 190, false, false},
        {"no room even so: equal and cut, with the whole text in a tooltip",
         {"Phantom black", "Cream", "Navy"}, 90, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* segmented = new TessarynSegmentedControl(*container, c.labels, 0, {}, 32, 4, window.get());
        segmented->setGeometry(10, 10, c.width, 32);
        segmented->show();
        const double first = segmented->segmentRect(0).width();
        // Comparing the first two segments is enough to tell the layouts apart: at 190 px "Phantom
        // black" is wider than "Cream", while at 90 px both get the same share. Half a pixel is
        // left for rounding.
        EXPECT_EQ(std::abs(first - segmented->segmentRect(1).width()) < 0.5, c.equal);
        // The last segment has to end 3 px inside the control's right edge in each layout, so the
        // widths use up the room and do not run over it.
        EXPECT_NEAR(segmented->segmentRect(int(c.labels.size()) - 1).right(), c.width - 3, 0.5);
        // A tooltip area exists only where a label was cut, since a label shown in full needs
        // none.
        EXPECT_EQ(segmented->tooltipArea(0) != nullptr, c.cut);
        // Removed before the next case, which puts its own control at the same place in the
        // window.
        delete segmented;
    }
}

TEST(AspectRatioGlyph, ShapesFollowTheRatio) {
    EXPECT_NEAR(aspectRatioGlyphRect(1, 16).width(), 14.6, 1e-9);
    EXPECT_NEAR(aspectRatioGlyphRect(1, 16).height(), 14.6, 1e-9);
    // The ratio is width over height, so 16:9 has to lie flat and 9:16 has to stand upright.
    EXPECT_GT(aspectRatioGlyphRect(16.0 / 9, 16).width(), aspectRatioGlyphRect(16.0 / 9, 16).height());
    EXPECT_LT(aspectRatioGlyphRect(9.0 / 16, 16).width(), aspectRatioGlyphRect(9.0 / 16, 16).height());
}

TEST_F(PropertyRowTest, ScreenshotOfAPropertyRowSet) {
    for (const AppThemeId theme : {AppThemeId::classicDark, AppThemeId::light}) {
        setTheme(theme);
        auto* panel = new QWidget(window.get());
        panel->setAutoFillBackground(true);
        QPalette background;
        background.setColor(QPalette::Window, QColor::fromRgba(palette().background));
        panel->setPalette(background);
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(6);
        column->addWidget(new PropertyGroupLabel(*container, "Device"));
        column->addWidget(makePropertyValue(*container, "Model", "Phone 15 Pro"));
        ScrubInputOptions scrub;
        scrub.label = "Rotation";
        scrub.value = 45;
        scrub.range = {-180.0, 180.0, 1};
        scrub.unit = "\u00B0";
        scrub.onChanged = [](double) {};
        column->addWidget(makePropertyScrub(*container, scrub,
                                            new PropertyToggleButton(*container, 0xE3AE, true, "Lock", [](bool) {})));
        PropertySliderOptions slider;
        slider.label = "Backlight";
        slider.value = 40;
        slider.max = 100;
        slider.unit = "%";
        slider.onChanged = [](double) {};
        column->addWidget(makePropertySliderRow(*container, slider));
        column->addWidget(makePropertySegmented(*container, "Fit", {"Fit", "Fill", "Crop"}, 0, [](int) {}));
        auto* switchRow = new QWidget;
        auto* switchLayout = new QHBoxLayout(switchRow);
        switchLayout->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the free width and pushes the switch to the right end of the row.
        switchLayout->addStretch(1);
        switchLayout->addWidget(new TessarynSwitch(*container, true, [](bool) {}));
        column->addWidget(new PropertyRow(*container, "Shadow", switchRow));
        // The window has no layout for the panel, so its size is set here, once all rows are in
        // and sizeHint() can count them.
        panel->resize(320, panel->sizeHint().height());
        panel->show();
        // This test has no stepped clock, so real time passes here while the event loop lays out
        // and paints the panel.
        QTest::qWait(30);
        snapshot(*panel, theme == AppThemeId::light ? "property_rows_light" : "property_rows_dark");
        delete panel;
    }
}

}  // namespace
}  // namespace vd

#include "ui/widgets/property/tessaryn_dropdown.h"

namespace vd {
namespace {

class DropdownTest : public test::WidgetsTest {};

TEST_F(DropdownTest, ShowsTheMatchingOptionOrTheFirstAndChoosesFromItsMenu) {
    std::vector<QString> chosen;
    auto* dropdown = new TessarynDropdown(
        *container, "square",
        {{"portrait", "Portrait 9:16", std::nullopt, 9.0 / 16}, {"square", "Square", std::nullopt, 1.0}},
        [&](const QString& v) { chosen.push_back(v); }, 180, window.get());
    dropdown->move(20, 20);
    dropdown->show();
    EXPECT_EQ(dropdown->shownOption()->label, "Square");
    // A value that matches no option falls back to the first for display only. The menu must not
    // tick that option, as nobody chose it.
    dropdown->setValue("none of them");
    EXPECT_EQ(dropdown->shownOption()->label, "Portrait 9:16");
    for (const TessarynMenuEntry& entry : dropdown->menuEntries())
        EXPECT_FALSE(std::get<TessarynMenuItem>(entry).checked) << "nothing checked when nothing matches";

    dropdown->setValue("square");
    // The guarded pointer turns null if the menu is deleted, so the assertion below would catch a
    // menu that is already gone.
    QPointer<TessarynMenuController> menu = dropdown->openMenu();
    ASSERT_TRUE(menu);
    const QRect panel = menu->levels()[0]->geometry();
    // The panel lines up with the dropdown's left edge and opens below it: 20 for its top, 32 for
    // its height and a gap of 4.
    EXPECT_EQ(panel.topLeft(), QPoint(20, 20 + 32 + 4));
    menu->levels()[0]->tapRow(0);
    // The callback gets the option's value, not the label that the menu shows.
    EXPECT_EQ(chosen, std::vector<QString>{"portrait"});
}

}  // namespace
}  // namespace vd
