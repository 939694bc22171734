#include "ui/widgets/backdrop_blur.h"

#include "widgets_fixture.h"

namespace vd {
namespace {

// Black on the left half of the window, white on the right.
class HalfPage : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), Qt::black);
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), Qt::white);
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

TEST(BackdropBlur, BlursWhatLiesBehindItsOwnRectangleOnly) {
    QWidget window;
    window.resize(400, 200);
    auto* page = new HalfPage(&window);
    page->setGeometry(window.rect());
    auto* frosted = new Frosted(&window);
    frosted->setGeometry(100, 50, 200, 100);  // straddles the edge at x = 200
    auto* inFront = new QWidget(frosted);
    inFront->setGeometry(0, 0, 30, 30);
    inFront->setStyleSheet("background: red;");
    window.show();
    const QImage image = window.grab().toImage();
    const auto grey = [&](int x, int y) { return qGray(image.pixel(x, y)); };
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

}  // namespace
}  // namespace vd
