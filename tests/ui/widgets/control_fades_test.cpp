/*
 * Checks how colours, borders and shadows move from one look to another: first the mixing
 * functions by themselves, then controls stepped through their fades, then the cross-fade of a
 * whole window. The widget tests start a change, step part of the way to find a look that is
 * neither the old nor the new one, then step to the end and expect the new look exactly. Time
 * comes from the stepped clock, so a slow machine does not change the results.
 */
#include "core/theme/tessaryn_design_tokens.h"
#include "core/theme/tessaryn_light_fx.h"
#include "ui/widgets/decoration_lerp.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/scrub_input.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/theme_change_fade.h"

#include "animation_clock.h"
#include "widgets_fixture.h"

#include <QHBoxLayout>

namespace vd {
namespace {

TEST(DecorationLerp, MixesPremultipliedAndCrossFadesShadows) {
    // From clear to white, halfway is half-transparent white, never a grey.
    EXPECT_EQ(lerpArgb(0x00000000u, 0xFFFFFFFFu, 0.5), 0x80FFFFFFu);
    EXPECT_EQ(lerpArgb(0xFF000000u, 0xFFFFFFFFu, 0.5), 0xFF808080u);
    // Both ends have to come back bit for bit. With an alpha as low as 0x11, premultiplying and
    // dividing back could lose low bits of the colour.
    EXPECT_EQ(lerpArgb(0x11223344u, 0xFFFFFFFFu, 0.0), 0x11223344u);
    EXPECT_EQ(lerpArgb(0x11223344u, 0xFFFFFFFFu, 1.0), 0xFFFFFFFFu);

    BoxDecoration rest;
    rest.color = 0xFF000000u;
    rest.shadows = {BoxShadow{0x40FF0000u, QPointF(0, 4), 16, -4}};
    BoxDecoration hot;
    hot.color = 0xFFFFFFFFu;
    hot.borderColor = 0xFF00FF00u;
    hot.shadows = {BoxShadow{0x80FF0000u, QPointF(0, 5), 22, -4}};
    const BoxDecoration mid = lerpBoxDecoration(rest, hot, 0.5);
    EXPECT_EQ(mid.color, 0xFF808080u);
    EXPECT_EQ(mid.borderColor, 0x8000FF00u) << "a missing border fades in from clear";
    ASSERT_EQ(mid.shadows.size(), 2u) << "shadows of other shapes cross-fade";
    // The shadows differ in offset (4 against 5) and in their third number (16 against 22), so
    // each fades by itself: the old one from alpha 0x40 down to 0x20, the new one from 0 up to
    // half of 0x80, which is 0x40.
    EXPECT_EQ(mid.shadows[0].color >> 24, 0x20u);
    EXPECT_EQ(mid.shadows[1].color >> 24, 0x40u);
    EXPECT_EQ(mid.shadows[1].spreadRadius, -4) << "a negative spread is kept";
    // The end is the target itself with its single shadow, not a mix that still carries the old
    // shadow at zero alpha.
    EXPECT_EQ(lerpBoxDecoration(rest, hot, 1.0), hot);

    BoxDecoration dimmer = rest;
    dimmer.shadows[0].color = 0x00FF0000u;
    // A quarter of the way from alpha 0x40 (64) to 0 leaves 48, which is 0x30. The red stays whole
    // although the target is fully clear.
    const BoxDecoration merged = lerpBoxDecoration(rest, dimmer, 0.25);
    ASSERT_EQ(merged.shadows.size(), 1u) << "shadows alike but for alpha merge into one";
    EXPECT_EQ(merged.shadows[0].color, 0x30FF0000u);
}

class FadeTest : public test::WidgetsTest {
  protected:
    test::SteppedAnimationClock clock;
};

TEST_F(FadeTest, ACallToActionFadesItsLookAndShadowOver140MsAnd90WhilePressed) {
    auto* cta = new TessarynCtaButton(
        *container, "Export", [] {}, window.get());
    cta->setGeometry(100, 100, 120, 36);
    cta->show();
    const TessarynPalette p = palette();
    // The expected looks are worked out from the current palette, so the test survives a change of
    // the theme's colours. The first flag stands for hovered, the second for pressed.
    const BoxDecoration rest = TessarynLightFx::ctaOf(p, false, false, 10);
    const BoxDecoration hot = TessarynLightFx::ctaOf(p, true, false, 10);
    const BoxDecoration down = TessarynLightFx::ctaOf(p, true, true, 10);
    ASSERT_NE(cta->shadow(), nullptr);
    EXPECT_EQ(cta->shadow()->parentWidget(), window.get()) << "the shadow lies beside the button";
    EXPECT_TRUE(cta->shadow()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(cta->shadow()->shadows(), rest.shadows) << "the accent shadow keeps its negative spread";

    hover(*cta);
    // A step of 0 still ticks the driver once, which registers the new animation without moving
    // time, so the look has to be the resting one.
    clock.step(0);
    EXPECT_EQ(cta->shownBackground(), rest);
    clock.step(70);
    EXPECT_NE(cta->shownBackground(), rest);
    EXPECT_NE(cta->shownBackground(), hot);
    // Brings the total to 150 ms, just past the 140 ms fade.
    clock.step(80);
    EXPECT_EQ(cta->shownBackground(), hot);
    // Paints at once, so the shadow is read after the button has drawn its settled look.
    cta->repaint();
    EXPECT_EQ(cta->shadow()->shadows(), hot.shadows);

    QTest::mousePress(cta, Qt::LeftButton, {}, QPoint(10, 10));
    clock.step(90);
    EXPECT_EQ(cta->shownBackground(), down) << "a press settles within 90 ms";

    // A theme switch recolours at once.
    QTest::mouseRelease(cta, Qt::LeftButton, {}, QPoint(10, 10));
    clock.step(200);
    setTheme(AppThemeId::light);
    QApplication::processEvents();
    // The button still counts as hovered after the release, so the hover look is expected. The
    // palette is read afresh because p holds the old theme's colours, and no step comes after the
    // switch, so a fade would be caught here.
    EXPECT_EQ(cta->shownBackground(), TessarynLightFx::ctaOf(palette(), true, false, 10));
}

TEST_F(FadeTest, AButtonMadeWithoutParentTakesItsShadowAlongWhenPlaced) {
    auto* cta = new TessarynCtaButton(*container, "Later", [] {});
    EXPECT_FALSE(cta->shadow()->isVisible()) << "no window of its own";
    auto* row = new QWidget(window.get());
    row->setGeometry(0, 0, 400, 100);
    auto* layout = new QHBoxLayout(row);
    // The layout makes row the button's parent. The shadow is a sibling of the button and not its
    // child, so it has to change parents as well.
    layout->addWidget(cta);
    row->show();
    QApplication::processEvents();
    EXPECT_EQ(cta->shadow()->parentWidget(), row);
    EXPECT_TRUE(cta->shadow()->isVisible());
    EXPECT_FALSE(cta->shadow()->isWindow());
    // Only the centres are compared, so the shadow is free to reach past the button's edges.
    EXPECT_EQ(cta->shadow()->geometry().center(), cta->geometry().center());
}

TEST_F(FadeTest, SmallControlsFadeTheirColours) {
    auto* tool = new TessarynToolbarIconButton(
        *container, 0xE3AE, "Grid", [] {}, window.get());
    tool->show();
    const QColor restGlyph = tool->shownGlyphColor();
    hover(*tool);
    clock.step(70);
    EXPECT_NE(tool->shownGlyphColor(), restGlyph);
    // glyphColor() gives the colour the button is heading for as soon as it is hovered, while
    // shownGlyphColor() is still on its way. They agree once the 140 ms are over.
    EXPECT_NE(tool->shownGlyphColor(), tool->glyphColor());
    clock.step(70);
    EXPECT_EQ(tool->shownGlyphColor(), tool->glyphColor());

    auto* pill = new TessarynAccentPill(
        *container, "Add", [] {}, window.get());
    pill->show();
    hover(*pill);
    clock.step(140);
    EXPECT_EQ(pill->shownFill(), TessarynLightFx::accentFillOf(palette(), true, false));

    auto* segments = new TessarynSegmentedControl(*container, {"Fit", "Fill", "Tile"}, 0, {}, 32, 4, window.get());
    segments->show();
    segments->setSelected(2);
    clock.step(70);
    EXPECT_GT(segments->selectionAmount(0), 0.0);
    EXPECT_LT(segments->selectionAmount(0), 1.0);
    EXPECT_GT(segments->selectionAmount(2), 0.0);
    EXPECT_EQ(segments->selectionAmount(1), 0.0) << "nothing slides through the middle segment";
    clock.step(70);
    // Compared exactly: a finished fade has to land on 0 and 1, not merely close to them.
    EXPECT_EQ(segments->selectionAmount(0), 0.0);
    EXPECT_EQ(segments->selectionAmount(2), 1.0);
}

TEST_F(FadeTest, TheScrubHandleFadesUnderTheValueText) {
    ScrubInputOptions options;
    options.label = "Opacity";
    options.range = {0.0, 100.0, 1};
    options.value = 10;
    auto* scrub = new ScrubInput(*container, options, window.get());
    scrub->setGeometry(20, 20, 200, 32);
    scrub->show();
    (void)scrub->grab();  // paints now
    EXPECT_EQ(scrub->handleOpacity(), 1.0);
    // Each new value is painted before the clock moves, so that the control has drawn the handle
    // at its new place by the time its fade is stepped.
    scrub->setValue(90);  // the handle now sits under the value on the right
    (void)scrub->grab();  // paints now
    clock.step(70);
    EXPECT_GT(scrub->handleOpacity(), 0.3);
    EXPECT_LT(scrub->handleOpacity(), 1.0);
    clock.step(70);
    EXPECT_DOUBLE_EQ(scrub->handleOpacity(), 0.3);
    scrub->setValue(40);
    (void)scrub->grab();  // paints now
    clock.step(140);
    EXPECT_DOUBLE_EQ(scrub->handleOpacity(), 1.0);
    scrub->setValue(100);  // at the top of the range it stands just right of the value
    (void)scrub->grab();
    clock.step(140);
    EXPECT_DOUBLE_EQ(scrub->handleOpacity(), 0.3);
}

// A change of theme cross-fades from the window as it was, linearly over 200 ms, and leaves
// nothing over the window afterwards.
TEST_F(FadeTest, AChangeOfThemeFadesFromTheOldWindowOver200MsLinearly) {
    // Works on a copy of the window's palette and sets it back whole, since palette() hands out a
    // constant reference. This stands in for a real change of theme.
    const auto fill = [&](QColor colour) {
        QPalette colours = window->palette();
        colours.setColor(QPalette::Window, colour);
        window->setPalette(colours);
    };
    fill(Qt::black);
    // One pixel's red channel is enough, because black, white and their mixes have equal channels.
    // The grab includes child widgets, and so whatever covers the window.
    const auto grey = [&] { return window->grab().toImage().pixelColor(400, 300).red(); };
    const int childrenBefore = int(window->children().size());
    changeThemeWithFade(*window, [&] { fill(Qt::white); });
    EXPECT_EQ(grey(), 0) << "the old picture covers the new theme at first";
    clock.step(100);
    EXPECT_NEAR(grey(), 128, 16) << "halfway, halfway between the themes";
    // 220 ms in total, safely past the 200 ms of the fade.
    clock.step(120);
    // Objects given to deleteLater() are not removed by a plain processEvents() here, so such
    // deletions are carried out by hand before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grey(), 255);
    EXPECT_EQ(int(window->children().size()), childrenBefore) << "the cover is gone";
}

}  // namespace
}  // namespace vd
