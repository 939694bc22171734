// Fetches listing thumbnails once per address and keeps the pictures for the process, so a
// panel opened again shows them at once. Only https addresses (and the loopback address, for
// tests) are fetched: the addresses come from the online listing.
#pragma once

#include <QCache>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace vd {

class ThumbnailLoader {
  public:
    static ThumbnailLoader& shared();

    // Calls done with the picture (now when cached, later when fetched) while receiver lives;
    // a failed fetch calls nothing.
    void load(const QString& url, QObject* receiver, std::function<void(const QPixmap&)> done);

  private:
    struct Waiter {
        QPointer<QObject> receiver;
        std::function<void(const QPixmap&)> done;
    };

    QNetworkAccessManager _network;
    QCache<QString, QPixmap> _pictures{48 * 1024};  // cost in KiB
    std::map<QString, std::vector<Waiter>> _waiting;
};

}  // namespace vd
