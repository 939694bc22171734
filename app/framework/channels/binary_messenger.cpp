#include "framework/channels/binary_messenger.h"

#include "framework/logging/log.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace vd {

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
    return [self = QPointer<BinaryMessenger>(this), reply](std::vector<uint8_t> bytes) {
        if (!self) return;
        if (QThread::currentThread() == self->thread()) {
            reply(std::move(bytes));
            return;
        }
        QMetaObject::invokeMethod(
            self.data(), [reply, bytes = std::move(bytes)]() mutable { reply(std::move(bytes)); },
            Qt::QueuedConnection);
    };
}

}  // namespace vd
