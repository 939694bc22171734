#include "ui/color_picker/color_swatch_button.h"
#include "ui/color_picker/eyedropper_pick_button.h"

#include "picker_fixture.h"
#include "state/preferences/eyedropper_pick_notifier.h"
#include "ui/color_picker/popover_canvas_pick.h"
#include "ui/color_picker/property_color.h"
#include "ui/widgets/overlay_route.h"

#include <QElapsedTimer>

namespace vd {
namespace {

TEST(SwatchPopoverOrigin, OpensLeftOfTheAnchorWhenThereIsRoomElseBelow) {
    struct Case {
        QPointF anchor;
        double height;
        QPointF origin;
    };
    const Case cases[] = {
        {{100, 50}, 900, {100, 80}},    // no room on the left: below, 30 px down
        {{600, 50}, 900, {352, 50}},    // level with the anchor, 240 + 8 to its left
        {{600, 700}, 900, {352, 500}},  // kept inside the window's bottom
        {{255, 10}, 300, {255, 0}},     // ... but never above its top
    };
    for (const auto& c : cases) EXPECT_EQ(swatchPopoverOrigin(c.anchor, c.height), c.origin) << c.anchor.x();
    EXPECT_EQ(swatchPopoverOrigin({256, 10}, 900), QPointF(8, 10));
}

class ColorSwatchButtonTest : public test::PickerTest {
  protected:
    static bool waitFor(const std::function<bool()>& done, int ms = 2000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) QTest::qWait(5);
        return done();
    }
};

TEST_F(ColorSwatchButtonTest, ARowOpensThePickerBesideItAndForwardsItsReports) {
    std::vector<FillStyle> changed, ended;
    PropertyRow* row = makePropertyColor(
        *container, "Fill", SolidFill{0xFF336699u}, [&](const FillStyle& f) { changed.push_back(f); },
        [&](const FillStyle& f) { ended.push_back(f); });
    row->setParent(window.get());
    row->setGeometry(600, 120, 260, 32);
    row->show();
    ColorSwatchButton* button = propertyColorButton(row);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->popover() && button->picker());
    const QPoint pickerAt = button->picker()->mapTo(window.get(), QPoint(0, 0));
    EXPECT_EQ(pickerAt.x(), 352 + 12) << "the panel's left edge at 352, the picker inside its padding";
    EXPECT_TRUE(button->picker()->eyedropperButton()) << "outside a dialog the canvas can be picked";
    QTest::qWait(30);
    snapshot(*window, "swatch_popover");

    QTest::mouseClick(button->picker()->presetPalette()->swatches().at(3), Qt::LeftButton);
    EXPECT_EQ(changed, std::vector<FillStyle>{SolidFill{0xFF313244u}});
    EXPECT_EQ(ended, std::vector<FillStyle>{SolidFill{0xFF313244u}});
    EXPECT_EQ(button->canvasPick()->lastFill(), FillStyle(SolidFill{0xFF313244u}));
}

TEST_F(ColorSwatchButtonTest, ASecondEyedropperPressCancelsAndRestoresTheFillFromBefore) {
    std::vector<FillStyle> changed, ended;
    auto* button = new ColorSwatchButton(
        *container, SolidFill{0xFF336699u}, [&](const FillStyle& f) { changed.push_back(f); },
        [&](const FillStyle& f) { ended.push_back(f); }, nullptr, window.get());
    button->move(400, 300);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    AdvancedColorPicker* picker = button->picker();
    ASSERT_TRUE(picker && picker->eyedropperButton());
    QTest::mouseClick(picker->presetPalette()->swatches().at(0), Qt::LeftButton);
    changed.clear();
    ended.clear();

    auto* eyedropper = static_cast<EyedropperPickButton*>(picker->eyedropperButton());
    QTest::mouseClick(eyedropper, Qt::LeftButton);
    EXPECT_TRUE(button->canvasPick()->isArmed());
    EXPECT_TRUE(eyedropper->armed());
    EXPECT_TRUE(changed.empty());

    // An outside press leaves the popover open while the pick is armed.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->popover()->isDismissed());

    QTest::mouseClick(eyedropper, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !ended.empty(); }));
    EXPECT_EQ(changed, std::vector<FillStyle>{SolidFill{0xFFCDD6F4u}}) << "the fill from before the pick";
    EXPECT_EQ(ended, std::vector<FillStyle>{SolidFill{0xFFCDD6F4u}});
    EXPECT_FALSE(container->read(eyedropperPickActiveProvider));
    EXPECT_FALSE(eyedropper->armed());

    // Dismissing the popover cancels an armed pick after the event.
    QTest::mouseClick(eyedropper, Qt::LeftButton);
    ASSERT_TRUE(container->read(eyedropperPickActiveProvider));
    button->popover()->dismiss();
    EXPECT_TRUE(container->read(eyedropperPickActiveProvider)) << "not during the event";
    EXPECT_TRUE(waitFor([&] { return !container->read(eyedropperPickActiveProvider); }));
}

TEST_F(ColorSwatchButtonTest, InsideADialogThePickerHasNoEyedropper) {
    auto* content = new QWidget;
    content->resize(300, 200);
    auto* button = new ColorSwatchButton(
        *container, SolidFill{0xFF000000u}, [](const FillStyle&) {}, {}, nullptr, content);
    button->move(150, 80);
    OverlayRoute::push(*host, content, {}, {});
    ASSERT_TRUE(waitFor([&] { return button->isVisible(); }));
    EXPECT_FALSE(canPickFromCanvasHere(button));
    button->showColorPicker();
    ASSERT_TRUE(button->picker());
    EXPECT_FALSE(button->picker()->eyedropperButton());
    QTest::mouseClick(button->picker()->modeTabs(), Qt::LeftButton, {},
                      button->picker()->modeTabs()->segmentRect(1).center().toPoint());
    QTest::qWait(10);
    ASSERT_TRUE(button->picker()->gradientEditor());
    EXPECT_FALSE(button->picker()->gradientEditor()->eyedropperButton());
}

}  // namespace
}  // namespace vd
