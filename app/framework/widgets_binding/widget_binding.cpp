#include "framework/widgets_binding/widget_binding.h"

namespace vd {

void watchListenable(QWidget& widget, Listenable& listenable, std::function<void()> apply) {
    auto guarded = [target = QPointer<QWidget>(&widget), apply = std::move(apply)] {
        if (target) apply();
    };
    guarded();
    WidgetSubscriptions::of(widget).keep(listenable.addListener(std::move(guarded)));
}

void unwatchAll(QWidget& widget) {
    WidgetSubscriptions::of(widget).closeAll();
}

}  // namespace vd
