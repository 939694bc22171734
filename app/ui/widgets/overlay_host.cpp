/*
 * Keeps floating widgets stacked above a target widget's own children and reports mouse presses
 * that land outside a given region. The entry list is sorted back to front and raised in that
 * order after each insert and whenever the target gains a child widget. The host is found through
 * a property on the window, which a lookup reaches by climbing the parents. Press watching needs
 * no host: each watch is an application-wide event filter that lives until its Subscription ends.
 */
#include "ui/widgets/overlay_host.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <memory>

namespace vd {

namespace {
constexpr const char* kHostProperty = "vd_overlay_host";

int bandOf(OverlayLayer layer) {
    return layer == OverlayLayer::popups ? int(OverlayLayer::routes) : int(layer);
}

// Sees presses application-wide; returns false so that nothing is consumed.
class OutsidePressFilter : public QObject {
  public:
    // Owned by the application, so that one whose deferred delete never ran still goes with it.
    OutsidePressFilter(std::vector<QPointer<QWidget>> region, std::function<void(QMouseEvent&)> onOutside)
        : QObject(qApp), _region(std::move(region)), _onOutside(std::move(onOutside)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
        auto& press = static_cast<QMouseEvent&>(*event);
        // A press travels up through the parents of its receiver as a fresh copy each time;
        // count it once.
        const QPoint global = press.globalPosition().toPoint();
        if (press.timestamp() == _lastTimestamp && global == _lastGlobal && press.button() == _lastButton) return false;
        _lastTimestamp = press.timestamp();
        _lastGlobal = global;
        _lastButton = press.button();
        // Deleted and hidden region widgets are skipped, so a press where a hidden one would stand
        // counts as outside.
        for (const QPointer<QWidget>& widget : _region) {
            if (!widget || !widget->isVisible()) continue;
            if (QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(global)) return false;
        }
        if (!_active) return false;
        _onOutside(press);
        return false;
    }

  public:
    void deactivate() { _active = false; }

  private:
    bool _active = true;
    std::vector<QPointer<QWidget>> _region;
    std::function<void(QMouseEvent&)> _onOutside;
    // No press is expected to carry this value, so the first one is not taken for a repeat.
    quint64 _lastTimestamp = ~quint64(0);
    QPoint _lastGlobal;
    Qt::MouseButton _lastButton = Qt::NoButton;
};

}  // namespace

OverlayHost::OverlayHost(QWidget* target) : QObject(target), _target(target) {
    target->installEventFilter(this);
    target->window()->setProperty(kHostProperty, QVariant::fromValue<QObject*>(this));
}

OverlayHost* OverlayHost::install(QWidget* target) {
    // of may find a host that covers another target in the same window; that one does not count.
    if (auto* existing = of(target); existing && existing->target() == target) return existing;
    return new OverlayHost(target);
}

OverlayHost* OverlayHost::of(const QWidget* widget) {
    if (!widget) return nullptr;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(kHostProperty);
        if (value.isValid()) return qobject_cast<OverlayHost*>(value.value<QObject*>());
    }
    return nullptr;
}

void OverlayHost::insert(QWidget* entry, OverlayLayer layer) {
    // Inserting an entry again must not list it twice; it moves to the top of its band instead.
    remove(entry);
    // This sends the target a ChildAdded event, which restacks while the entry is still unlisted,
    // so restack has to run again at the end. Reparenting also hides the entry, hence the show
    // below.
    entry->setParent(_target);
    _entries.push_back({entry, layer});
    // Stability keeps entries of one band in the order they were inserted: a route, then a popup,
    // then another route stay in that order, with a notice above all three.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return bandOf(a.layer) < bandOf(b.layer); });
    entry->show();
    restack();
}

void OverlayHost::remove(QWidget* entry) {
    std::erase_if(_entries, [entry](const Entry& e) { return !e.widget || e.widget == entry; });
}

void OverlayHost::restack() {
    std::erase_if(_entries, [](const Entry& e) { return !e.widget; });
    // Each raise puts a widget on top of its siblings, so the last entry ends up frontmost.
    for (const Entry& entry : _entries) entry.widget->raise();
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _target) {
        if (event->type() == QEvent::Resize)
            emit resized(static_cast<QResizeEvent*>(event)->size());
        else if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType())
            restack();
    }
    return false;
}

Subscription OverlayHost::watchOutsidePresses(std::vector<QPointer<QWidget>> region,
                                              std::function<void(QMouseEvent&)> onOutside) {
    auto* filter = new OutsidePressFilter(std::move(region), std::move(onOutside));
    qApp->installEventFilter(filter);
    QPointer<OutsidePressFilter> guard(filter);
    return Subscription([guard] {
        if (!guard) return;
        // The deferred delete leaves the filter alive for a while; this stops its callback at
        // once.
        guard->deactivate();
        qApp->removeEventFilter(guard);
        guard->deleteLater();  // may be closing from inside its own callback
    });
}

}  // namespace vd
