#include "ui/widgets/tessaryn_card.h"

#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_context_toolbar.h"
#include "ui/widgets/tessaryn_glass_fill.h"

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
    EXPECT_EQ(card.bodyPadding(), QMargins(14, 0, 14, 14));
}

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
    auto one = std::make_unique<TessarynContextToolbar>(*container,
                                                        std::vector<std::vector<QWidget*>>{{new QWidget, new QWidget}});
    EXPECT_EQ(one->dividerCount(), 0);
    auto three = std::make_unique<TessarynContextToolbar>(
        *container, std::vector<std::vector<QWidget*>>{{new QWidget}, {new QWidget}, {new QWidget}});
    EXPECT_EQ(three->dividerCount(), 2);

    setTheme(AppThemeId::light);
    const TessarynPalette light = palette();
    EXPECT_EQ(TessarynGlassFill::fillOf(light), (light.backgroundDeep & 0x00FFFFFFu) |
                                                    (uint32_t(std::lround(0.88 * (light.backgroundDeep >> 24))) << 24));
}

TEST_F(CardTest, ScreenshotOfCardsAndAToolbarOverGlass) {
    for (const AppThemeId theme : {AppThemeId::classicDark, AppThemeId::light}) {
        setTheme(theme);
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
        closedOptions.initiallyExpanded = false;
        auto* closed = new TessarynCard(*container, new QLabel("hidden"), closedOptions, page);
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

}  // namespace
}  // namespace vd
