/*
 * Installs an event filter, owned by the widget, that runs the action on a left release inside the
 * widget's rectangle and swallows every mouse release, so the widget's own handler gets none.
 */
#include "ui/hdri_browser/tap_filter.h"

#include <QEvent>
#include <QMouseEvent>

namespace vd {
namespace {

class TapFilter : public QObject {
  public:
    TapFilter(QWidget* widget, std::function<void()> action) : QObject(widget), _action(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()) && _action)
            _action();
        return true;
    }

  private:
    std::function<void()> _action;
};

}  // namespace

void onTap(QWidget* widget, std::function<void()> action) {
    // A second call on the same widget wins over the first: Qt runs the newest filter first, and
    // this one stops the release there.
    widget->installEventFilter(new TapFilter(widget, std::move(action)));
}

}  // namespace vd
