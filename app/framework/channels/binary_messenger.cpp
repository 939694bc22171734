#include "framework/channels/binary_messenger.h"

#include "framework/logging/log.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <memory>

namespace vd {

namespace {

// A sender's reply, run once on the sender's thread. When every copy of it is dropped
// unanswered (a handler that kept no answer, a peer destroyed with the call still queued),
// the empty reply goes out instead, so a caller never waits forever. A sender that is gone
// gets nothing.
class ReplyOnce {
public:
    ReplyOnce(QPointer<BinaryMessenger> sender, BinaryReply reply)
        : _sender(std::move(sender)), _reply(std::move(reply)) {}
    ReplyOnce(const ReplyOnce&) = delete;
    ReplyOnce& operator=(const ReplyOnce&) = delete;

    // Posted, never run here: the last copy may go inside a destructor or a handler.
    ~ReplyOnce() {
        if (_delivered.load() || !_sender) return;
        try {
            QMetaObject::invokeMethod(
                _sender.data(), [reply = std::move(_reply)] { reply({}); }, Qt::QueuedConnection);
        } catch (...) {
            logFailure("[channels]", "cannot send the empty reply", std::current_exception());
        }
    }

    void deliver(std::vector<uint8_t> bytes) {
        if (_delivered.exchange(true)) {
            logWarning("[channels]", "ignored a second reply");
            return;
        }
        if (!_sender) return;
        if (QThread::currentThread() == _sender->thread()) {
            _reply(std::move(bytes));
            return;
        }
        QMetaObject::invokeMethod(
            _sender.data(), [reply = _reply, bytes = std::move(bytes)]() mutable { reply(std::move(bytes)); },
            Qt::QueuedConnection);
    }

private:
    QPointer<BinaryMessenger> _sender;
    BinaryReply _reply;
    std::atomic<bool> _delivered = false;
};

}  // namespace

BinaryMessenger::BinaryMessenger(QObject* parent) : QObject(parent) {}

BinaryMessenger::~BinaryMessenger() {
    if (_peer) _peer->_peer = nullptr;
}

void BinaryMessenger::link(BinaryMessenger& first, BinaryMessenger& second) {
    first._peer = &second;
    second._peer = &first;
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
    BinaryMessenger* target = _peer ? _peer : this;
    QMetaObject::invokeMethod(
        target,
        [target, linked = _peer != nullptr, channel, message = std::move(message), answer]() mutable {
            if (linked)
                target->receive(channel, std::move(message), std::move(answer));
            else
                answer({});
        },
        Qt::QueuedConnection);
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
    auto once = std::make_shared<ReplyOnce>(QPointer<BinaryMessenger>(this), std::move(reply));
    return [once](std::vector<uint8_t> bytes) { once->deliver(std::move(bytes)); };
}

}  // namespace vd
