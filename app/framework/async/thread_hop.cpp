#include "framework/async/thread_hop.h"

#include "framework/async/call_event.h"
#include "framework/threads/mutex.h"

#include <QThread>

#include <memory>

namespace vd {

namespace {

// Other threads reach a PostBox through this, never through a pointer of their own: the box
// clears it under the lock as it ends, so a post either reaches a live box or fails.
class PostLink {
  public:
    explicit PostLink(QObject* box) : _box(box) {}

    void close() {
        MutexLock lock(_mutex);
        _box = nullptr;
    }

    void post(std::function<void()> fn) {
        MutexLock lock(_mutex);
        if (_box) CallEvent::post(_box, std::move(fn));
    }

  private:
    Mutex _mutex;
    QObject* _box GUARDED_BY(_mutex);
};

// Receives the calls posted back to one thread; a child of that thread's event dispatcher,
// so it lives and ends on that thread.
class PostBox : public QObject {
  public:
    explicit PostBox(QAbstractEventDispatcher* dispatcher)
        : QObject(dispatcher), _link(std::make_shared<PostLink>(this)) {
        setObjectName(QLatin1String(kName));
    }
    ~PostBox() override { _link->close(); }

    static PostBox* of(QAbstractEventDispatcher* dispatcher) {
        for (QObject* child : dispatcher->children())
            if (child->objectName() == QLatin1String(kName))
                if (auto* box = dynamic_cast<PostBox*>(child)) return box;
        return new PostBox(dispatcher);
    }

    std::shared_ptr<PostLink> link() const { return _link; }

    bool event(QEvent* event) override { return CallEvent::deliver(event) || QObject::event(event); }

  private:
    static constexpr const char* kName = "vd_post_box";
    std::shared_ptr<PostLink> _link;
};

}  // namespace

std::function<void(std::function<void()>)> postBackToCurrentThread() {
    // Without an event dispatcher this thread cannot be resumed later.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!dispatcher) throw std::logic_error("Cannot await off-thread work: this thread has no Qt event loop");
    return [link = PostBox::of(dispatcher)->link()](std::function<void()> fn) { link->post(std::move(fn)); };
}

}  // namespace vd
