// One running instance per user: a second start hands its command line to the first over a
// local socket in the user's private runtime folder and exits, as a second launch becomes
// an open event of the running application elsewhere.
#pragma once

#include "runner/open_request.h"

#include <QLocalServer>
#include <QObject>

#include <functional>

class QLocalSocket;

namespace vd {

class SingleInstance : public QObject {
public:
    using RequestHandler = std::function<void(const OpenRequest& request)>;

    explicit SingleInstance(QString serverPath, QObject* parent = nullptr);

    // The socket path for this user, inside the runtime folder only the user can enter.
    static QString defaultServerPath();

    // True when an instance is running and took the request; the caller then exits.
    bool forwardToRunningInstance(const OpenRequest& request) const;
    // Becomes the running instance, handing each forwarded request to onRequest. Call only
    // after forwarding failed: a socket file left by a crashed run is replaced, but one a
    // running instance answers on is left alone and listening fails.
    bool listen(RequestHandler onRequest);

private:
    // Listens at the path unless something is there already.
    bool listenAtPath();
    // After listening failed: true when the path held a dead socket that is now replaced.
    bool replaceStaleSocket();
    void accept();
    void readFrom(QLocalSocket* socket);

    QString _serverPath;
    QLocalServer _server;
    RequestHandler _onRequest;
};

}  // namespace vd
