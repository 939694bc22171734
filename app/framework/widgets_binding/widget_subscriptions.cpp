#include "framework/widgets_binding/widget_subscriptions.h"

#include <QWidget>

namespace vd {

namespace {

const char* const kName = "vd_widget_subscriptions";

}  // namespace

WidgetSubscriptions& WidgetSubscriptions::of(QWidget& widget) {
    for (QObject* child : widget.children())
        if (child->objectName() == QLatin1String(kName))
            if (auto* holder = dynamic_cast<WidgetSubscriptions*>(child)) return *holder;
    return *new WidgetSubscriptions(widget);
}

WidgetSubscriptions::WidgetSubscriptions(QWidget& widget) : QObject(&widget) {
    setObjectName(QLatin1String(kName));
}

WidgetSubscriptions::~WidgetSubscriptions() {
    closeAll();
}

void WidgetSubscriptions::keep(Subscription subscription) {
    _subscriptions.push_back(std::move(subscription));
}

void WidgetSubscriptions::closeAll() {
    // Closed in reverse order of watching; a close that watches again is not expected.
    auto subscriptions = std::exchange(_subscriptions, {});
    while (!subscriptions.empty()) subscriptions.pop_back();
}

}  // namespace vd
