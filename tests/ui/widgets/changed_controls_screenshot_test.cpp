/*
 * Lays out one 900 by 420 window of controls, brings each to a chosen moment of its fade or reveal
 * and saves pictures of it, once per theme. The stepped clock decides how far each fade has run,
 * so the order of hovers, selections and steps is what gives each control its look. A page widget
 * owns the controls, and deleting it ends a pass and leaves the window free for the next theme.
 * The test body holds no expectations of its own.
 */
#include "ui/widgets/mode_cascade.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/scrub_input.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_card.h"
#include "ui/widgets/tessaryn_context_toolbar.h"
#include "ui/widgets/tessaryn_menu.h"

#include "animation_clock.h"
#include "widgets_fixture.h"

#include <QLabel>

namespace vd {
namespace {

class ChangedControlsScreenshot : public test::WidgetsTest {
  protected:
    // Built after the base fixture and destroyed before it, so the driver is in place before the
    // test body runs and is gone before the base is torn down.
    test::SteppedAnimationClock clock;
};

// Every member of this cascade shows as it would a third of the way into a reveal.
class FrozenCascade : public ModeCascade {
  public:
    using ModeCascade::ModeCascade;
    // The result hangs on the item's place alone, not on time, so stepping the clock leaves these
    // cards as they are. A place of 0 gives {0.65, 6} and a place of 1 gives {0.35, 24}: later
    // items lag behind earlier ones.
    Presentation presentationOf(const QWidget* item) const override {
        return {0.35 + 0.3 * (1 - placeOf(item)), 18 * placeOf(item) + 6};
    }
};

TEST_F(ChangedControlsScreenshot, StatesFadesCardsAndATallMenu) {
    for (AppThemeId theme : {AppThemeId::classicDark, AppThemeId::light}) {
        setTheme(theme);
        const QString suffix = theme == AppThemeId::light ? "_light" : "_dark";
        window->resize(900, 420);
        auto* page = new test::PatternBackdrop(window.get());
        page->setGeometry(window->rect());
        auto* plain = new QWidget(page);
        // A plain child widget does not fill itself from its palette unless told to, and the
        // pattern would show through. It covers only the left 380 px, so the toolbar on the right
        // stands over the pattern.
        plain->setAutoFillBackground(true);
        QPalette back;
        back.setColor(QPalette::Window, QColor::fromRgba(palette().backgroundDeep));
        plain->setPalette(back);
        plain->setGeometry(0, 0, 380, 420);

        auto* rest = new TessarynCtaButton(
            *container, "Rest", [] {}, plain);
        rest->setGeometry(20, 20, 100, 36);
        auto* hot = new TessarynCtaButton(
            *container, "Hover", [] {}, plain);
        hot->setGeometry(140, 20, 100, 36);
        auto* halfway = new TessarynCtaButton(
            *container, "Halfway", [] {}, plain);
        halfway->setGeometry(260, 20, 100, 36);
        auto* tool = new TessarynToolbarIconButton(
            *container, 0xE3AE, "Grid", [] {}, plain);
        tool->move(20, 80);
        auto* pill = new TessarynAccentPill(
            *container, "Add", [] {}, plain);
        pill->setGeometry(70, 82, 70, 28);
        auto* segments = new TessarynSegmentedControl(*container, {"Fit", "Fill", "Tile"}, 0, {}, 32, 4, plain);
        segments->setGeometry(160, 80, 200, 32);
        ScrubInputOptions options;
        options.label = "Opacity";
        options.range = {0.0, 100.0, 1};
        options.value = 90;
        options.unit = "%";
        auto* scrub = new ScrubInput(*container, options, plain);
        scrub->setGeometry(20, 130, 200, 32);

        auto* fill = new QLabel("Body fills the card to its edges");
        fill->setAlignment(Qt::AlignCenter);
        fill->setAutoFillBackground(true);
        QPalette tint;
        tint.setColor(QPalette::Window, QColor::fromRgba(palette().accent));
        tint.setColor(QPalette::WindowText, Qt::white);
        fill->setPalette(tint);
        TessarynCardOptions flush;
        flush.fillHeight = true;
        // With no padding the tinted label reaches the card's border, so the picture shows what
        // happens to a body at the card's edges and corners.
        flush.bodyPadding = QMargins(0, 0, 0, 0);
        auto* clipped = new TessarynCard(*container, fill, flush, plain);
        clipped->setGeometry(20, 180, 340, 60);

        auto* screen = new QWidget(plain);
        screen->setGeometry(0, 250, 380, 170);
        // The screen owns the cascade, so no pointer is kept. It is made before the two cards that
        // are built under the same parent.
        new FrozenCascade(screen);
        TessarynCardOptions titled;
        titled.title = "Revealing";
        const auto text = [this](const QString& shown) {
            auto* label = new QLabel(shown);
            QPalette colours;
            colours.setColor(QPalette::WindowText, QColor::fromRgba(palette().textSecondary));
            label->setPalette(colours);
            return label;
        };
        auto* revealing = new TessarynCard(*container, text("mid-cascade"), titled, screen);
        revealing->setGeometry(20, 10, 160, 80);
        auto* lower = new TessarynCard(*container, text("later"), titled, screen);
        lower->setGeometry(200, 60, 160, 80);

        auto* under = new TessarynSecondaryButton(
            *container, "Under the toolbar", [] {}, page);
        under->setGeometry(400, 20, 200, 80);
        // Made after the button it overlaps, and so stacked above it: the button spans x 400 to
        // 600, and the toolbar starts at 420, 40. No layout manages the page, hence adjustSize()
        // and move() by hand.
        auto* toolbar = new TessarynContextToolbar(*container,
                                                   {{new TessarynToolbarIconButton(*container, 0xE3AE, "Grid", [] {})},
                                                    {new TessarynAccentPill(*container, "Export", [] {})}},
                                                   page);
        toolbar->adjustSize();
        toolbar->move(420, 40);
        page->show();
        hover(*hot);
        hover(*tool);
        hover(*pill);
        segments->setSelected(2);
        (void)scrub->grab();
        // Long enough for the fades begun above to end. The scrub input is grabbed first so that
        // it has painted its value of 90 before time moves on.
        clock.step(300);
        // Hovered only now, after the others have settled, so the 50 ms that follow leave this
        // button alone partway through its fade.
        hover(*halfway);
        clock.step(50);

        std::vector<TessarynMenuEntry> many;
        // Thirty entries outgrow the 420 px window, which forces the menu to scroll, and its
        // anchor point lies just 20 px from the right edge.
        for (int i = 0; i < 30; ++i) many.push_back(TessarynMenuItem{"Preset " + QString::number(i + 1)});
        TessarynMenuController* menu = showTessarynMenu(window.get(), *container, many, {880, 130});
        clock.step(200);
        QTest::keyClick(menu->levels()[0], Qt::Key_Up);  // the last item, scrolled into view
        clock.step(200);
        snapshot(*window, "changed_controls" + suffix);

        // A second menu caught 50 ms into its opening, growing from the pointer's corner.
        menu->dismissAll();
        TessarynMenuController* opening = showTessarynMenu(
            window.get(), *container, {TessarynMenuItem{"Copy"}, TessarynMenuItem{"Paste"}}, {480, 200});
        clock.step(50);
        snapshot(*window, "menu_opening" + suffix);
        opening->dismissAll();
        // Takes the whole set of controls with it at once. Otherwise the light pass would build
        // its page on top of the dark one, and both would live on in the window.
        delete page;
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace vd
