// One HTTP request awaited on the UI thread with a time limit, shared by the backend,
// analytics and update clients. Remote hosts are reached over HTTPS only; plain HTTP is
// accepted for the loopback address alone.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QUrl>

#include <chrono>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace vd {

struct HttpResponse {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    std::optional<QByteArray> header(const QByteArray& name) const;
};

// Thrown when no response arrived: timedOut tells a time-out from every other failure.
class HttpFailure : public std::runtime_error {
  public:
    HttpFailure(bool timedOut, const std::string& text) : std::runtime_error(text), _timedOut(timedOut) {}
    bool timedOut() const { return _timedOut; }

  private:
    bool _timedOut;
};

// https anywhere, http only to 127.0.0.1, ::1 or localhost.
bool isAllowedEndpoint(const QUrl& url);

// Sends verb ("GET" or "POST") and answers the complete response of any status; throws
// HttpFailure for a refused endpoint, a transport failure or a time-out. A body longer than
// maxBodyBytes (when above 0) is abandoned as a failure once that many bytes arrived.
Task<HttpResponse> httpExchange(QNetworkAccessManager& network, QNetworkRequest request, QByteArray verb,
                                QByteArray body, std::chrono::milliseconds timeout, qint64 maxBodyBytes = 0);

}  // namespace vd
