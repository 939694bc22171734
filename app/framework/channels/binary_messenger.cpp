#include "framework/channels/binary_messenger.h"

#include "framework/async/call_event.h"
#include "framework/logging/log.h"
#include "framework/threads/mutex.h"

#include <QThread>

#include <atomic>
#include <memory>

namespace vd {

// The end's address for other threads. The end clears it under the lock when it is destroyed,
// so a post either reaches a live end (whose destruction then discards what is queued) or
// fails; it never touches a freed one.
class BinaryMessenger::Mailbox {
  public:
    explicit Mailbox(BinaryMessenger* owner) : _owner(owner) {}

    void close() {
        MutexLock lock(_mutex);
        _owner = nullptr;
    }

    void setPeer(std::weak_ptr<Mailbox> peer) {
        MutexLock lock(_mutex);
        _peer = std::move(peer);
    }
    std::shared_ptr<Mailbox> peer() {
        MutexLock lock(_mutex);
        return _peer.lock();
    }

    // Queues fn on the end's event loop; false when the end is gone.
    bool post(std::function<void()> fn) {
        MutexLock lock(_mutex);
        if (!_owner) return false;
        CallEvent::post(_owner, std::move(fn));
        return true;
    }

    // Runs fn now when called on the end's own thread (where the end cannot vanish meanwhile),
    // else queues it there; false when the end is gone.
    bool runOrPost(std::function<void()> fn) {
        bool here = false;
        {
            MutexLock lock(_mutex);
            if (!_owner) return false;
            here = QThread::currentThread() == _owner->thread();
            if (!here) CallEvent::post(_owner, std::move(fn));
        }
        if (here) fn();
        return true;
    }

    // The owner, only for use on its own thread.
    BinaryMessenger* owner() {
        MutexLock lock(_mutex);
        return _owner;
    }

  private:
    Mutex _mutex;
    BinaryMessenger* _owner GUARDED_BY(_mutex);
    std::weak_ptr<Mailbox> _peer GUARDED_BY(_mutex);
};

namespace {

// A sender's reply, run once on the sender's thread. When every copy of it is dropped
// unanswered (a handler that kept no answer, a peer destroyed with the call still queued),
// the empty reply goes out instead, so a caller never waits forever. A sender that is gone
// gets nothing.
class ReplyOnce {
  public:
    ReplyOnce(std::shared_ptr<BinaryMessenger::Mailbox> sender, BinaryReply reply)
        : _sender(std::move(sender)), _reply(std::move(reply)) {}
    ReplyOnce(const ReplyOnce&) = delete;
    ReplyOnce& operator=(const ReplyOnce&) = delete;

    // Posted, never run here: the last copy may go inside a destructor or a handler.
    ~ReplyOnce() {
        if (_delivered.load()) return;
        try {
            _sender->post([reply = std::move(_reply)] { reply({}); });
        } catch (...) {
            logFailure("[channels]", "cannot send the empty reply", std::current_exception());
        }
    }

    void deliver(std::vector<uint8_t> bytes) {
        if (_delivered.exchange(true)) {
            logWarning("[channels]", "ignored a second reply");
            return;
        }
        _sender->runOrPost([reply = _reply, bytes = std::move(bytes)]() mutable { reply(std::move(bytes)); });
    }

  private:
    std::shared_ptr<BinaryMessenger::Mailbox> _sender;
    BinaryReply _reply;
    std::atomic<bool> _delivered = false;
};

}  // namespace

BinaryMessenger::BinaryMessenger(QObject* parent) : QObject(parent), _mailbox(std::make_shared<Mailbox>(this)) {}

BinaryMessenger::~BinaryMessenger() {
    _mailbox->close();
}

bool BinaryMessenger::event(QEvent* event) {
    return CallEvent::deliver(event) || QObject::event(event);
}

void BinaryMessenger::link(BinaryMessenger& first, BinaryMessenger& second) {
    first._mailbox->setPeer(second._mailbox);
    second._mailbox->setPeer(first._mailbox);
}

void BinaryMessenger::setMessageHandler(const std::string& channel, BinaryMessageHandler handler) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (handler)
        _handlers[channel] = std::move(handler);
    else
        _handlers.erase(channel);
}

void BinaryMessenger::send(const std::string& channel, std::vector<uint8_t> message, BinaryReply reply) {
    BinaryReply answer = replyOnThisThread(std::move(reply));
    std::shared_ptr<Mailbox> peer = _mailbox->peer();
    if (peer) {
        // The lambda runs on the peer's thread while the peer lives, so the peer is its owner there.
        const bool posted = peer->post([peer, channel, message = std::move(message), answer]() mutable {
            if (BinaryMessenger* target = peer->owner())
                target->receive(channel, std::move(message), std::move(answer));
        });
        if (posted) return;
    }
    // Nobody to receive it: the caller still gets its one (empty) reply, later.
    _mailbox->post([answer] { answer({}); });
}

void BinaryMessenger::receive(const std::string& channel, std::vector<uint8_t> message, BinaryReply reply) {
    const auto it = _handlers.find(channel);
    if (it == _handlers.end()) {
        logDebug("[channels]", "no handler for " + channel);
        reply({});
        return;
    }
    // A copy, so a handler that replaces itself keeps running.
    const BinaryMessageHandler handler = it->second;
    handler(std::move(message), std::move(reply));
}

BinaryReply BinaryMessenger::replyOnThisThread(BinaryReply reply) {
    if (!reply) return [](std::vector<uint8_t>) {};
    auto once = std::make_shared<ReplyOnce>(_mailbox, std::move(reply));
    return [once](std::vector<uint8_t> bytes) { once->deliver(std::move(bytes)); };
}

}  // namespace vd
