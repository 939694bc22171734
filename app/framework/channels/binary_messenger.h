// One end of the in-process link between the executable and the application logic: routes
// encoded messages by channel name to the handlers set on the other end.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vd {

// An empty reply means nobody answered: no handler for the channel, or not implemented.
using BinaryReply = std::function<void(std::vector<uint8_t> reply)>;
using BinaryMessageHandler = std::function<void(std::vector<uint8_t> message, BinaryReply reply)>;

// Lives on the UI thread. Messages are always delivered later through the receiving end's
// event loop, never inside send(), and a reply always runs on the sending end's thread, even
// when a handler answers from a worker. Every call with a reply gets exactly one while the
// sending end lives: a call nobody answers (the handler dropped its reply, the receiving end
// was destroyed first) gets the empty one.
class BinaryMessenger : public QObject {
  public:
    explicit BinaryMessenger(QObject* parent = nullptr);
    ~BinaryMessenger() override;

    // Joins two ends: what one sends, the other's handlers receive. On the UI thread, before
    // either end sends.
    static void link(BinaryMessenger& first, BinaryMessenger& second);

    // Handles messages the peer sends on channel; an empty handler removes it.
    void setMessageHandler(const std::string& channel, BinaryMessageHandler handler);
    // Safe from any thread, also while the peer is being destroyed; this end must outlive the call.
    void send(const std::string& channel, std::vector<uint8_t> message, BinaryReply reply = {});

    // What other threads may reach of an end: a post to it that fails once the end is gone.
    class Mailbox;

  protected:
    bool event(QEvent* event) override;

  private:
    void receive(const std::string& channel, std::vector<uint8_t> message, BinaryReply reply);
    BinaryReply replyOnThisThread(BinaryReply reply);

    std::shared_ptr<Mailbox> _mailbox;
    std::unordered_map<std::string, BinaryMessageHandler> _handlers;
};

}  // namespace vd
