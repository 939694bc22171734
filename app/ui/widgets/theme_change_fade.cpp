/*
 * Grabs a picture of the window, applies the change underneath, then covers the window with the
 * picture while its opacity runs from 1 to 0. The cover is a child of the window and deletes
 * itself when the animation finishes.
 */
#include "ui/widgets/theme_change_fade.h"

#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

#include <utility>

namespace vd {

namespace {

// The picture of the window in its old theme, above everything and deaf to the pointer, gone
// once it has faded out.
class ThemeChangeCover : public QWidget {
  public:
    ThemeChangeCover(QWidget& window, QPixmap before) : QWidget(&window), _before(std::move(before)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window.rect());
        _fade.setDuration(kThemeChangeFadeMs);
        _fade.setStartValue(1.0);
        _fade.setEndValue(0.0);
        // Each animation step only asks for a repaint; paintEvent reads the current value as its
        // opacity, about 0.5 after 100 ms.
        connect(&_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
        connect(&_fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
        // A child added to a window that is already visible stays hidden until it is shown
        // explicitly.
        show();
        raise();
        _fade.start();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(_fade.currentValue().toDouble());
        painter.drawPixmap(0, 0, _before);
    }

  private:
    QPixmap _before;
    QVariantAnimation _fade;
};

}  // namespace

void changeThemeWithFade(QWidget& window, const std::function<void()>& change) {
    // With nothing on screen to fade from, the change is applied directly.
    if (!window.isVisible()) {
        change();
        return;
    }
    // The grab has to come before change(), or the picture would already hold the new theme.
    QPixmap before = window.grab();
    change();
    new ThemeChangeCover(window, std::move(before));
}

}  // namespace vd
