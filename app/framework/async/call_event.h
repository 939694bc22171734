// A function carried to another thread as a posted event. The event is the only owner of the
// function, and Qt deletes an event on the receiving thread once delivered (or when its
// receiver goes), so what the function holds is destroyed there and never on the poster's
// thread, as a queued QMetaObject::invokeMethod call may do.
#pragma once

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <cstdint>
#include <functional>

namespace vd {

class CallEvent : public QEvent {
  public:
    explicit CallEvent(std::function<void()> call) : QEvent(eventType()), _call(std::move(call)) {}

    static QEvent::Type eventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    // For a receiver's event(): runs a CallEvent and says whether event was one.
    static bool deliver(QEvent* event) {
        handOvers().load(std::memory_order_acquire);
        if (event->type() != eventType()) return false;
        static_cast<CallEvent*>(event)->_call();
        return true;
    }

    // Safe from any thread while receiver lives; it must pass its events to deliver().
    static void post(QObject* receiver, std::function<void()> call) {
        auto* event = new CallEvent(std::move(call));
        handOvers().fetch_add(1, std::memory_order_acq_rel);
        QCoreApplication::postEvent(receiver, event);
    }

  private:
    // Qt's event queue orders a post before its delivery, but inside Qt, out of sight of
    // ThreadSanitizer; this counter states the same order where the sanitizer sees it.
    static std::atomic<std::uint64_t>& handOvers() {
        static std::atomic<std::uint64_t> count{0};
        return count;
    }

    std::function<void()> _call;
};

}  // namespace vd
