#include "ui/widgets/backdrop_blur.h"

#include "widgets_fixture.h"

#include <QElapsedTimer>

namespace vd {
namespace {

// Black on the left half of the window, white on the right (or the other way round once swapped);
// counts the times it is rendered into a backdrop.
class HalfPage : public QWidget {
  public:
    using QWidget::QWidget;
    bool swapped = false;
    int rendersBehind = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (BackdropBlur::isGrabbing()) ++rendersBehind;
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), swapped ? Qt::white : Qt::black);
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), swapped ? Qt::black : Qt::white);
    }
};

// Paints only its backdrop, plus a red square that must never show up in it.
class Frosted : public QWidget {
  public:
    using QWidget::QWidget;
    BackdropBlur blur;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (BackdropBlur::isGrabbing()) return;
        QPainter painter(this);
        blur.paint(painter, *this, rect(), 10, 0);
    }
};

class BackdropBlurTest : public testing::Test {
  protected:
    void SetUp() override {
        window.resize(400, 200);
        page = new HalfPage(&window);
        page->setGeometry(window.rect());
        frosted = new Frosted(&window);
        frosted->setGeometry(100, 50, 200, 100);  // straddles the edge at x = 200
        window.show();
    }

    int grey(int x, int y) {
        image = window.grab().toImage();
        return qGray(image.pixel(x, y));
    }

    QWidget window;
    HalfPage* page = nullptr;
    Frosted* frosted = nullptr;
    QImage image;
};

TEST_F(BackdropBlurTest, BlursWhatLiesBehindItsOwnRectangleOnly) {
    auto* inFront = new QWidget(frosted);
    inFront->setGeometry(0, 0, 30, 30);
    inFront->setStyleSheet("background: red;");
    inFront->show();
    // Far from the edge the backdrop keeps the page's colours: it is aligned with what is behind.
    EXPECT_LT(grey(110, 100), 20);
    EXPECT_GT(grey(290, 100), 235);
    // At the edge it is soft.
    EXPECT_GT(grey(200, 100), 60);
    EXPECT_LT(grey(200, 100), 200);
    EXPECT_LT(grey(190, 100), grey(196, 100));
    // Its own child is in front, never in its backdrop.
    const QColor nearChild = image.pixelColor(135, 100);
    EXPECT_LT(nearChild.red(), 30) << "the red child leaked into the blur";
}

// A live view behind a surface repaints every frame; rendering it again for each of them held the
// window once several surfaces were up.
TEST_F(BackdropBlurTest, APageRepaintingEveryFrameIsRenderedBehindAtMostEveryRefresh) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const int before = page->rendersBehind;
    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    // A frame every few milliseconds, the event loop running between them.
    for (; clock.elapsed() < 3 * kBackdropRefreshMs; ++frames) {
        page->update();
        QTest::qWait(5);
    }
    const qint64 took = clock.elapsed();
    EXPECT_LE(page->rendersBehind - before, 2 + took / kBackdropRefreshMs) << frames << " frames in " << took << " ms";

    // What changes behind shows once the refresh comes; the refresh that finds nothing more
    // changed asks for none after it.
    const int afterFrames = page->rendersBehind;
    page->swapped = true;
    page->update();
    const auto settled = [&] {
        QApplication::processEvents();
        return !frosted->blur.refreshPending();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->rendersBehind > afterFrames; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(settled, 5000));
    EXPECT_GT(grey(110, 100), 235);
    EXPECT_LT(grey(290, 100), 20);
}

TEST_F(BackdropBlurTest, ASurfaceSlidingByAFewPixelsKeepsItsBlurLinedUpWithWhatIsBehind) {
    const int edgeBefore = grey(200, 100);
    const int renders = frosted->blur.renders();
    frosted->move(108, 58);
    EXPECT_NEAR(grey(200, 100), edgeBefore, 12) << "the blur's edge moved with the surface";
    EXPECT_LT(grey(112, 100), 20);
    EXPECT_GT(grey(300, 100), 235);
    EXPECT_EQ(frosted->blur.renders(), renders) << "a slide within the margin draws the kept blur";
}

}  // namespace
}  // namespace vd
