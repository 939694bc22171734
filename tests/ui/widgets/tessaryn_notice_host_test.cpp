/*
 * Tests notices at two levels: the function that places their column for a given window width, and
 * the host that turns a controller's notices into cards over a window. The id that show returns
 * leads to the card, while clicks and expiry travel back and change what the controller reports.
 * That change is immediate, but a card leaves shownIds only after its exit animation, so the tests
 * run the event loop before they look for an empty host. The last test leaves pictures in three
 * themes.
 */
#include "ui/widgets/tessaryn_notice_host.h"

#include "ui/widgets/tessaryn_brand_text.h"
#include "ui/widgets/tessaryn_notice_card.h"

#include "widgets_fixture.h"

#include <QLinearGradient>

namespace vd {
namespace {

using namespace std::chrono_literals;

// A busy backdrop, so that the frosted cards show what they blur.
class Backdrop : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(0x24, 0x2a, 0x3a));
        gradient.setColorAt(1, QColor(0x10, 0x12, 0x18));
        painter.fillRect(rect(), gradient);
        painter.setPen(QPen(QColor(0xff, 0x9f, 0x43), 6));
        // Each line runs height() pixels to the right on its way down, so the first ones start
        // that far left of the widget. Starting at 0 would leave the lower left triangle bare.
        for (int x = -height(); x < width(); x += 40) painter.drawLine(x, 0, x + height(), height());
        painter.setPen(QColor(0xe0, 0xe0, 0xe0));
        painter.setFont(QFont(QString(), 28, QFont::Bold));
        painter.drawText(rect(), Qt::AlignCenter, "BEHIND THE NOTICES");
    }
};

class NoticeHostTest : public test::WidgetsTest {
  protected:
    // The base set-up has to run first, because it creates the window that becomes the backdrop's
    // parent and owner.
    void SetUp() override {
        WidgetsTest::SetUp();
        backdrop = new Backdrop(window.get());
        backdrop->setGeometry(window->rect());
        backdrop->show();
    }
    // A fixture member, so it outlives the hosts, which are locals of the test bodies and refer to
    // it.
    TessarynNoticeController controller;
    Backdrop* backdrop = nullptr;
};

TEST(NoticeColumnPlacement, IsTheWindowLess32AtMost480Centred) {
    struct Case {
        double window, left, width;
    };
    // The width is the window less 32, held between 0 and 480, and the left is half of the rest.
    // 1280 gives (1280 - 480) / 2 = 400, 420 gives 388 and 16, and 30 gives 0 and 15. At 512 both
    // limits meet: 512 - 32 is exactly 480.
    for (const Case& c : {Case{1280, 400, 480}, Case{420, 16, 388}, Case{30, 15, 0}, Case{512, 16, 480}}) {
        const NoticeColumnPlacement p = noticeColumnPlacement(c.window);
        EXPECT_DOUBLE_EQ(p.width, c.width) << c.window;
        EXPECT_DOUBLE_EQ(p.left, c.left) << c.window;
        EXPECT_DOUBLE_EQ(p.top, 12);
    }
    // The second argument is added to the usual top: 12 + 20 = 32.
    EXPECT_DOUBLE_EQ(noticeColumnPlacement(800, 20).top, 32);
}

TEST_F(NoticeHostTest, CardsShowOutsideTextExactlyAndCountDownOnlyWhileAHostIsUp) {
    const QString hostile = "<b>x</b><img src=\"/etc/hosts\">";
    // Shown before there is a host, so the host has to make cards for notices already waiting as
    // well as for later ones.
    const int early = controller.show(hostile, std::nullopt, 200ms).id;
    auto noticeHost = std::make_unique<TessarynNoticeHost>(*host, *container, controller);
    TessarynNoticeCard* card = noticeHost->card(early);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->objectName(), "tessaryn-notice-" + QString::number(early));
    EXPECT_EQ(card->messageText()->text(), hostile);
    EXPECT_EQ(card->messageText()->shownText(), hostile) << "markup is text here, never rendered";

    // Checked before the event loop runs again. The wait that follows lets the countdown and the
    // exit animation proceed, and with no notice left the ticking has to stop too.
    EXPECT_TRUE(controller.isTicking());
    EXPECT_TRUE(waitFor([&] { return noticeHost->shownIds().empty(); })) << "expired, animated out and removed";
    EXPECT_FALSE(controller.isTicking());

    noticeHost.reset();
    const int waiting = controller.show("no host", std::nullopt, 100ms).id;
    // Three times the notice's 100 ms, so a countdown that ran without a host would have ended it
    // by now.
    QTest::qWait(300);
    EXPECT_TRUE(controller.isShown(waiting)) << "without a host nothing expires";
}

TEST_F(NoticeHostTest, HoveringPausesAndClosingTheLastCardResumes) {
    TessarynNoticeHost noticeHost(*host, *container, controller);
    const int id = controller.show("Saved - 12 MB with its media.", std::nullopt, std::nullopt, NoticeKind::success).id;
    QWidget* column = noticeHost.column();
    // Sizes and visibility settle only once the event loop has run, so the geometry checks have to
    // wait for this.
    ASSERT_TRUE(waitFor([&] { return column->height() > 0 && noticeHost.card(id)->isVisible(); }));
    EXPECT_EQ(column->width(), 480);  // an 800 px window
    EXPECT_EQ(column->x(), 160);
    EXPECT_EQ(column->y(), 12);

    TessarynNoticeCard* card = noticeHost.card(id);
    EXPECT_FALSE(card->closeButton()->isShown()) << "no action: close shows only on hover";
    // A hand-made enter event reaches just the widget it is sent to. A real pointer over the card
    // would enter the column as well, so both get their own event.
    hover(*column);
    hover(*card);
    EXPECT_TRUE(controller.isPaused());
    EXPECT_TRUE(card->closeButton()->isShown());
    QTest::mouseClick(card->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(controller.isShown(id));
    // No leave event is ever sent here, so the pause has to end because the column emptied and not
    // because the pointer moved away.
    EXPECT_TRUE(waitFor([&] { return noticeHost.shownIds().empty(); }));
    EXPECT_FALSE(controller.isPaused()) << "the column vanished from under the pointer";
}

TEST_F(NoticeHostTest, ARefreshKeepsItsCardAndAnActionRunsOnce) {
    TessarynNoticeHost noticeHost(*host, *container, controller);
    const int first = controller.show("Export cancelled", std::nullopt, std::nullopt, NoticeKind::warning).id;
    // A second notice gives the order check below something to compare with.
    controller.show("Another");
    TessarynNoticeCard* card = noticeHost.card(first);
    int runs = 0;
    // The repeat has the same message and kind but brings an action, and still gets the first id
    // back. An added action does not make it a different notice; it is put on the existing card.
    EXPECT_EQ(
        controller.show("Export cancelled", NoticeAction{"Retry", [&] { ++runs; }}, std::nullopt, NoticeKind::warning)
            .id,
        first);
    EXPECT_EQ(noticeHost.card(first), card) << "refreshed in place, no new entry";
    EXPECT_EQ(noticeHost.shownIds().front(), first);
    ASSERT_NE(card->actionButton(), nullptr);
    EXPECT_TRUE(card->closeButton()->isShown()) << "a notice with an action always shows its close button";
    // One click both runs the callback and takes the notice out of the controller.
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(controller.isShown(first));
}

TEST_F(NoticeHostTest, ScreenshotOfThreeCards) {
    window->resize(720, 420);
    // The backdrop is in no layout, so it has to be fitted to the new window size by hand.
    backdrop->setGeometry(window->rect());
    TessarynNoticeHost noticeHost(*host, *container, controller);
    controller.show("The file \"Summer launch.vrd\" could not be opened: it is not a Tessaryn project.", std::nullopt,
                    std::nullopt, NoticeKind::error);
    controller.show("Export cancelled", NoticeAction{"Undo", [] {}}, std::nullopt, NoticeKind::warning);
    controller.show("Saved - 12.4 MB with its media.", std::nullopt, std::nullopt, NoticeKind::success);
    QTest::qWait(400);  // entry animations done
    const QImage image = snapshot(*window, "notices_dark");
    // The picture is measured in device pixels, so it equals the window's width at a device pixel
    // ratio of 1.
    EXPECT_EQ(image.width(), 720);

    // The cards stay up while the theme changes, so these pictures show live cards repainted, not
    // new ones. The short waits give them time for it.
    setTheme(AppThemeId::light);
    QTest::qWait(50);
    snapshot(*window, "notices_light");

    setTheme(AppThemeId::paleSlate);
    QTest::qWait(50);
    snapshot(*window, "notices_pale_slate");
}

}  // namespace
}  // namespace vd
