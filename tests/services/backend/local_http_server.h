// A one-shot HTTP/1.1 server on 127.0.0.1 for client tests: records each request and answers
// with the next canned response (or never, to provoke a time-out).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <deque>
#include <vector>

namespace vd::test {

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

struct CannedResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    bool silent = false;  // never answers
};

class LocalHttpServer {
  public:
    LocalHttpServer();
    QString baseUrl() const;  // http://127.0.0.1:<port>
    void enqueue(CannedResponse response) { _responses.push_back(std::move(response)); }
    // Answered when the queue is empty.
    void setDefault(CannedResponse response) { _fallback = std::move(response); }
    const std::vector<RecordedRequest>& requests() const { return _requests; }
    // Runs the event loop until count requests arrived or the limit ran out.
    bool waitForRequests(size_t count, int limitMs = 5000);

  private:
    void serve(QTcpSocket* socket);

    QTcpServer _server;
    std::deque<CannedResponse> _responses;
    CannedResponse _fallback;
    std::vector<RecordedRequest> _requests;
};

}  // namespace vd::test
