// The subscriptions a widget holds, kept in a child object so that they close while the
// widget is being destroyed, before any of its members or children are gone.
#pragma once

#include "framework/lifetime/subscription.h"

#include <QObject>

#include <vector>

class QWidget;

namespace vd {

class WidgetSubscriptions : public QObject {
  public:
    // The widget's holder, made on first use.
    static WidgetSubscriptions& of(QWidget& widget);
    ~WidgetSubscriptions() override;

    void keep(Subscription subscription);
    // Closes every subscription the widget holds.
    void closeAll();
    std::size_t count() const { return _subscriptions.size(); }

  private:
    explicit WidgetSubscriptions(QWidget& widget);

    std::vector<Subscription> _subscriptions;
};

}  // namespace vd
