// One running instance per user: a second start hands its command line to the first over a
// local socket in the user's private runtime folder and exits, as a second launch becomes
// an open event of the running application elsewhere.
//
// A start sends nothing to a socket, or a listener, of another user: one that was bound while the
// folder was open to them is removed when the folder is the user's alone, else the start runs on its
// own. Any local process of the user can connect, so the running instance bounds what it holds:
// connections at once, the time a request may take to arrive, the bytes buffered across all
// connections and the size of each request. It answers each whole request with one byte, so a
// further start knows whether its request was taken.
#pragma once

#include "runner/open_request.h"

#include <QLocalServer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <unordered_map>

class QLocalSocket;

namespace vd {

class SingleInstance : public QObject {
  public:
    using RequestHandler = std::function<void(const OpenRequest& request)>;

    struct Limits {
        int maxConnections = 64;
        // From the connection being taken to the whole request having arrived.
        std::chrono::milliseconds requestTimeout{5000};
        qint64 maxRequestBytes = 4 * 1024 * 1024;
        qint64 maxBufferedBytes = 16 * 1024 * 1024;
    };

    enum class ForwardResult {
        Taken,
        // The running instance read the request and will not take it (too large or unreadable).
        Refused,
        // Nobody answered: no instance, or one that is starting, busy or gone.
        Unanswered,
        // The file at the path, or the listener behind it, is another user's; nothing was sent.
        Stranger,
    };

    enum class StartResult {
        // This start's request went to the running instance; this process exits.
        Forwarded,
        // This process is the running instance now and takes further starts.
        Running,
        // No instance could be reached nor become one (no runtime folder, socket not
        // creatable, another user's file at the path that cannot be removed); this process
        // runs on its own.
        Alone,
        Refused,
        // An instance holds the socket but did not take the request in time.
        Unanswered,
    };

    explicit SingleInstance(QString serverPath, QObject* parent = nullptr);
    SingleInstance(QString serverPath, Limits limits, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket path for this user, inside the runtime folder only the user can enter.
    static QString defaultServerPath();

    // Forwards to the running instance, or becomes it. A start that finds an instance which
    // does not answer yet (it may be starting at the same moment) tries again until timeout
    // has passed, instead of carrying on as a second instance.
    StartResult start(const OpenRequest& request, RequestHandler onRequest,
                      std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // Hands request over and waits up to timeout for the running instance's answer.
    ForwardResult forwardToRunningInstance(const OpenRequest& request,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Becomes the running instance unless one answers at the path; a socket left by a crashed
    // run is replaced. False when another instance holds the path or listening failed.
    bool listen(RequestHandler onRequest);

    bool isListening() const;
    int connectionCount() const { return static_cast<int>(_connections.size()); }
    qint64 bufferedBytes() const { return _reservedBytes; }

  private:
    enum class Claim { Listening, HeldByAnother, Failed };
    struct Connection;

    Claim claim();
    bool removeStrangersFile() const;
    bool listenAtPath();
    void takeConnection(quintptr descriptor);
    void readFrom(QLocalSocket* socket);
    void finish(QLocalSocket* socket, std::optional<bool> taken);
    void checkListening();

    QString _serverPath;
    Limits _limits;
    QLocalServer* _server;
    RequestHandler _onRequest;
    std::unordered_map<QLocalSocket*, Connection> _connections;
    qint64 _reservedBytes = 0;
    bool _loggedFull = false;
    QTimer _watch;
};

}  // namespace vd
