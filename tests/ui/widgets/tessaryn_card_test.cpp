/*
 * Tests the card, the context toolbar and the glass fill: padding, folding, dividers, tint,
 * rounded corners, shadows and the part a card takes in its screen's cascade. Folding is checked
 * through the header, the others by reading properties or by comparing pixels of grabbed pictures.
 * Many tests build widgets inside the shared window and run the event loop before they look, since
 * layout and painting happen there.
 */
#include "ui/widgets/tessaryn_card.h"

#include "core/theme/tessaryn_design_tokens.h"

#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_context_toolbar.h"
#include "ui/widgets/tessaryn_glass_fill.h"

#include "ui/widgets/mode_cascade.h"
#include "ui/widgets/shadow_underlay.h"

#include "widgets_fixture.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vd {
namespace {

class CardTest : public test::WidgetsTest {};

TEST_F(CardTest, BodyPaddingDependsOnTheHeader) {
    TessarynCard bare(*container, new QWidget, {});
    EXPECT_EQ(bare.header(), nullptr);
    EXPECT_EQ(bare.bodyPadding(), QMargins(14, 14, 14, 14));
    TessarynCardOptions titled;
    titled.title = "Layout";
    TessarynCard card(*container, new QWidget, titled);
    EXPECT_NE(card.header(), nullptr);
    // With a header the body's top padding drops from 14 to 0, so that the space above the body
    // isn't added a second time below the title.
    EXPECT_EQ(card.bodyPadding(), QMargins(14, 0, 14, 14));
}

// With expanded left unset the card folds itself and reports the new state. With expanded set the
// owner holds the state: a tap reports the wanted value, and the card waits for setExpanded.
// Without collapsible a tap does nothing.
TEST_F(CardTest, TappingTheHeaderTogglesOwnOrAsksTheScreen) {
    std::vector<bool> asked;
    TessarynCardOptions own;
    own.title = "Shadow";
    own.collapsible = true;
    own.onExpandedChanged = [&](bool e) { asked.push_back(e); };
    auto* card = new TessarynCard(*container, new QLabel("body"), own, window.get());
    card->setGeometry(10, 10, 260, 200);
    card->show();
    QTest::mouseClick(card->header(), Qt::LeftButton);
    EXPECT_FALSE(card->isExpanded());
    EXPECT_EQ(asked, std::vector<bool>{false});
    // isExpanded changes at once, but the body may take a while to close, so this waits for either
    // sign that it is gone: no height or not visible.
    EXPECT_TRUE(waitFor([&] { return card->bodyArea()->height() == 0 || !card->bodyArea()->isVisible(); }, 600));

    TessarynCardOptions controlled = own;
    controlled.expanded = true;
    asked.clear();
    auto* screenCard = new TessarynCard(*container, new QLabel("body"), controlled, window.get());
    screenCard->show();
    QTest::mouseClick(screenCard->header(), Qt::LeftButton);
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_TRUE(screenCard->isExpanded()) << "stays until the screen passes false";
    screenCard->setExpanded(false);
    EXPECT_FALSE(screenCard->isExpanded());

    TessarynCardOptions fixed;
    fixed.title = "Fixed";
    auto* still = new TessarynCard(*container, new QLabel("body"), fixed, window.get());
    still->show();
    QTest::mouseClick(still->header(), Qt::LeftButton);
    EXPECT_TRUE(still->isExpanded());
}

TEST_F(CardTest, ToolbarDividersSitBetweenGroupsAndGlassTintsByBrightness) {
    // The vector type is spelled out because make_unique can't deduce nested braces.
    auto one = std::make_unique<TessarynContextToolbar>(*container,
                                                        std::vector<std::vector<QWidget*>>{{new QWidget, new QWidget}});
    // Dividers stand between groups, not between widgets: one group of two has none, three groups
    // have 3 - 1 = 2.
    EXPECT_EQ(one->dividerCount(), 0);
    auto three = std::make_unique<TessarynContextToolbar>(
        *container, std::vector<std::vector<QWidget*>>{{new QWidget}, {new QWidget}, {new QWidget}});
    EXPECT_EQ(three->dividerCount(), 2);

    setTheme(AppThemeId::light);
    const TessarynPalette light = palette();
    // The light theme's glass is the deep background with its alpha scaled by 0.88, the colour
    // bits untouched. An alpha of 255 gives 224.4, rounded to 224.
    EXPECT_EQ(TessarynGlassFill::fillOf(light), (light.backgroundDeep & 0x00FFFFFFu) |
                                                    (uint32_t(std::lround(0.88 * (light.backgroundDeep >> 24))) << 24));
}

TEST_F(CardTest, ScreenshotOfCardsAndAToolbarOverGlass) {
    for (const AppThemeId theme : {AppThemeId::classicDark, AppThemeId::light}) {
        setTheme(theme);
        // A pattern lies behind the cards and the toolbar, because glass over a plain colour would
        // look like an ordinary fill.
        auto* page = new test::PatternBackdrop(window.get());
        page->setGeometry(0, 0, 340, 300);
        TessarynCardOptions options;
        options.title = "Background";
        options.collapsible = true;
        options.headerIcon = 0xE2CA;
        auto* body = new QLabel("Fill, border and shadow of the device frame.");
        body->setTextFormat(Qt::PlainText);
        body->setWordWrap(true);
        QPalette text;
        text.setColor(QPalette::WindowText, QColor::fromRgba(palette().textSecondary));
        body->setPalette(text);
        auto* card = new TessarynCard(*container, body, options, page);
        card->setGeometry(20, 20, 300, card->sizeHint().height());
        TessarynCardOptions closedOptions = options;
        closedOptions.title = "Collapsed section";
        // This sets the starting state and leaves expanded unset, so the card still owns its
        // state.
        closedOptions.initiallyExpanded = false;
        auto* closed = new TessarynCard(*container, new QLabel("hidden"), closedOptions, page);
        // QRect::bottom is the last row inside the rectangle, top + height - 1, so adding 12
        // leaves 11 free rows between the cards.
        closed->setGeometry(20, card->geometry().bottom() + 12, 300, closed->sizeHint().height());
        auto* toolbar =
            new TessarynContextToolbar(*container,
                                       {{new TessarynToolbarIconButton(*container, 0xE3AE, "Grid", [] {}),
                                         new TessarynToolbarIconButton(*container, 0xE2D0, "Layers", [] {})},
                                        {new TessarynAccentPill(*container, "Export", [] {})}},
                                       page);
        toolbar->adjustSize();
        toolbar->move(40, 200);
        page->show();
        QTest::qWait(30);
        snapshot(*page, theme == AppThemeId::light ? "cards_and_toolbar_light" : "cards_and_toolbar_dark");
        delete page;
    }
}

// A cascade caught mid-play: every member half faded and 12 px low.
class HalfwayCascade : public ModeCascade {
  public:
    using ModeCascade::ModeCascade;
    // The widget is ignored, so every member gets the same frozen moment, and a picture taken
    // while playing doesn't depend on timing.
    Presentation presentationOf(const QWidget*) const override {
        return playing ? Presentation{0.5, 12} : Presentation{};
    }
    void setPlaying(bool on) {
        playing = on;
        // Sent after playing is set, so that a listener which asks for its presentation in
        // response gets the new state.
        emit changed();
    }
    bool playing = false;
};

TEST_F(CardTest, TheCardCutsItsChildrenToItsCornersAndCastsItsOwnShadow) {
    setTheme(AppThemeId::light);  // light cards carry a shadow
    auto* fill = new QWidget;
    fill->setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    fill->setPalette(red);
    TessarynCardOptions options;
    // Filling the height with no padding takes the red child right up to the card's corners, so
    // that uncut corners would show red.
    options.fillHeight = true;
    options.bodyPadding = QMargins(0, 0, 0, 0);
    auto* card = new TessarynCard(*container, fill, options, window.get());
    card->setGeometry(40, 40, 200, 120);
    card->show();
    QApplication::processEvents();
    const QImage picture = window->grab(card->geometry()).toImage();
    // The picture starts at the card's own corner and measures 200 x 120, so (1, 1) and (198, 118)
    // lie in opposite corners and (100, 60) in the middle.
    EXPECT_NE(picture.pixelColor(1, 1), QColor(Qt::red)) << "the rounded corner is not covered by the child";
    EXPECT_NE(picture.pixelColor(198, 118), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(100, 60), QColor(Qt::red));

    ASSERT_NE(card->shadow(), nullptr);
    EXPECT_EQ(card->shadow()->shadows(), TessarynDesignTokens::cardDecorationOf(palette()).shadows);
    // Without this, two empty lists would pass the comparison above.
    EXPECT_FALSE(card->shadow()->shadows().empty());
    EXPECT_TRUE(card->shadow()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(CardTest, ACardPlaysInItsScreensModeCascadeAndIsUnchangedAtRest) {
    auto* screen = new QWidget(window.get());
    screen->setGeometry(0, 0, 400, 400);
    auto* cascade = new HalfwayCascade(screen);
    auto* card = new TessarynCard(*container, new QLabel("body"), {}, screen);
    card->setGeometry(20, 100, 200, 80);
    screen->show();
    QApplication::processEvents();
    EXPECT_EQ(ModeCascade::of(card), cascade);
    // The card's top is at 100 in a screen 400 high, and 100 / 400 = 0.25.
    EXPECT_DOUBLE_EQ(cascade->placeOf(card), 0.25);
    EXPECT_EQ(card->graphicsEffect(), nullptr) << "at rest the card paints as on its own";
    const QImage atRest = screen->grab().toImage();

    cascade->setPlaying(true);
    // No events run between setPlaying and this check, so the card has to put its effect on
    // directly when changed is sent.
    ASSERT_NE(card->graphicsEffect(), nullptr);
    QApplication::processEvents();
    const QImage playing = screen->grab().toImage();
    // The card's top edge now shows 12 px lower, half faded.
    EXPECT_NE(playing.pixelColor(120, 101), atRest.pixelColor(120, 101));
    EXPECT_NE(playing.pixelColor(120, 113), atRest.pixelColor(120, 113));

    cascade->setPlaying(false);
    EXPECT_EQ(card->graphicsEffect(), nullptr);
    QApplication::processEvents();
    // Comparing the whole picture shows that nothing of the effect is left behind, neither the
    // shift nor the fading.
    EXPECT_EQ(screen->grab().toImage(), atRest);
}

TEST_F(CardTest, PressesBesideTheToolbarReachWhatLiesUnderItsShadow) {
    int clicks = 0;
    auto* beneath = new TessarynSecondaryButton(
        *container, "Beneath", [&] { ++clicks; }, window.get());
    beneath->setGeometry(40, 200, 300, 80);
    beneath->show();
    auto* toolbar = new TessarynContextToolbar(
        *container, {{new TessarynToolbarIconButton(*container, 0xE3AE, "Grid", [] {})}}, window.get());
    toolbar->adjustSize();
    toolbar->move(60, 210);
    toolbar->show();
    QApplication::processEvents();
    // The toolbar's widget is exactly as big as its pill. If it grew to hold its shadow, it would
    // take the presses that fall there.
    EXPECT_EQ(toolbar->pillRect(), toolbar->rect());
    // 12 px below the pill, well inside its 24 px shadow.
    const QPoint below = toolbar->geometry().bottomLeft() + QPoint(10, 12);
    QTest::mouseClick(beneath, Qt::LeftButton, {}, beneath->mapFrom(window.get(), below));
    // mouseClick sends the press straight to the widget it is given, whatever lies on top. This
    // lookup is what shows that neither the toolbar nor its shadow would catch a real press at
    // that point.
    EXPECT_EQ(window->childAt(below), beneath);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vd
