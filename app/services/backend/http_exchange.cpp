#include "services/backend/http_exchange.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace vd {

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
}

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
                                QByteArray body, std::chrono::milliseconds timeout) {
    if (!isAllowedEndpoint(request.url()))
        throw HttpFailure(false, "refused endpoint " + request.url().toDisplayString().toStdString() +
                                     " (https is required for remote hosts)");
    // Redirects could leave https; none of our endpoints redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(network.sendCustomRequest(request, verb, body),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });
    auto timedOut = std::make_shared<bool>(false);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [raw = reply.get(), timedOut] {
        *timedOut = true;
        raw->abort();
    });
    timer.start(timeout);
    if (!reply->isFinished()) co_await reply.get();
    timer.stop();
    if (*timedOut) throw HttpFailure(true, "Request timed out");
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw HttpFailure(false, reply->errorString().toStdString());
    HttpResponse response;
    response.status = status.toInt();
    response.body = reply->readAll();
    response.headers = reply->rawHeaderPairs();
    co_return response;
}

}  // namespace vd
