/*
 * Runs one network request as a coroutine: it checks the endpoint, sends, suspends until the reply
 * finishes, then turns the outcome into a response or an HttpFailure. The time limit and the size
 * limit both work by setting a shared flag and aborting the reply, which ends the wait like a
 * normal finish. The flags are therefore read first after resuming, to tell these aborts from
 * other failures.
 */
#include "services/backend/http_exchange.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <coroutine>

#include <memory>

namespace vd {

// Answers the first header of that name, ignoring case, or nothing when there is none.
std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
}

namespace {

// Resumes from the event loop, never inside the reply's own signal: the caller may then
// destroy the reply's manager (and with it the reply) without pulling it from under Qt.
struct ReplyFinished {
    QNetworkReply* reply;
    // A reply that has already finished will not signal again, so waiting for it would never end.
    bool await_ready() const { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle) const {
        QObject::connect(
            reply, &QNetworkReply::finished, reply, [handle] { QTimer::singleShot(0, [handle] { handle.resume(); }); },
            Qt::SingleShotConnection);
    }
    void await_resume() const {}
};

}  // namespace

bool isAllowedEndpoint(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    const QString host = url.host().toLower();
    if (host == "localhost") return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

Task<HttpResponse> httpExchange(QNetworkAccessManager& network, QNetworkRequest request, QByteArray verb,
                                QByteArray body, std::chrono::milliseconds timeout, qint64 maxBodyBytes) {
    if (!isAllowedEndpoint(request.url()))
        throw HttpFailure(false, "refused endpoint " + request.url().toDisplayString().toStdString() +
                                     " (https is required for remote hosts)");
    // Redirects could leave https; none of our endpoints redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // deleteLater rather than delete, so the reply goes from the event loop on each way out,
    // exceptions included.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(network.sendCustomRequest(request, verb, body),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });
    auto timedOut = std::make_shared<bool>(false);
    // Tied to the reply: it cannot fire once the reply is gone.
    QTimer::singleShot(timeout, reply.get(), [raw = reply.get(), timedOut] {
        // The timer can fire after the reply finished but before the coroutine resumes; without
        // this check a complete answer would be reported as a time-out.
        if (raw->isFinished()) return;
        *timedOut = true;
        raw->abort();
    });
    auto tooLarge = std::make_shared<bool>(false);
    if (maxBodyBytes > 0)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                         [raw = reply.get(), tooLarge, maxBodyBytes](qint64 received, qint64 total) {
                             // Total is -1 while the length is unknown, which passes, so then only
                             // the received count decides. With a limit of 1000, an announced
                             // total of 5000 aborts at the first progress signal.
                             if (*tooLarge || (received <= maxBodyBytes && total <= maxBodyBytes)) return;
                             *tooLarge = true;
                             raw->abort();
                         });
    ReplyFinished finished{reply.get()};
    co_await finished;
    if (*timedOut) throw HttpFailure(true, "Request timed out");
    if (*tooLarge) throw HttpFailure(false, "The body is larger than " + std::to_string(maxBodyBytes) + " bytes");
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An error status such as 404 still has a status code and is answered as a response; only a
    // reply without one ends here.
    if (!status.isValid()) throw HttpFailure(false, reply->errorString().toStdString());
    HttpResponse response;
    response.status = status.toInt();
    response.body = reply->readAll();
    // Checks what was really read, for a body that no progress signal had flagged.
    if (maxBodyBytes > 0 && response.body.size() > maxBodyBytes)
        throw HttpFailure(false, "The body is larger than " + std::to_string(maxBodyBytes) + " bytes");
    response.headers = reply->rawHeaderPairs();
    co_return response;
}

}  // namespace vd
