#include "services/updates/feed_diagnosis.h"

#include "services/backend/http_exchange.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>

namespace vd {

Task<std::string> diagnoseFeed(std::string url, std::chrono::milliseconds timeout) {
    QNetworkAccessManager network;
    HttpResponse response;
    try {
        response =
            co_await httpExchange(network, QNetworkRequest(QUrl(QString::fromStdString(url))), "GET", {}, timeout);
    } catch (const std::exception& error) {
        co_return "could not reach " + url + ": " + error.what();
    }
    if (response.status != 200)
        co_return "feed returned HTTP " + std::to_string(response.status) + " for " + url +
            " - the appcast is not published yet; the release publishing script uploads appcast.xml";
    const QString body = QString::fromUtf8(response.body);
    if (!body.contains("<rss")) {
        const auto type = response.header("content-type");
        co_return "not an RSS feed (content-type: " + (type ? type->toStdString() : std::string("unknown")) + ") at " +
            url;
    }
    if (!body.contains("<item")) co_return "feed has no <item> at " + url;
    static const QRegularExpression enclosure(R"re(<enclosure[^>]*\surl="([^"]+)")re");
    const auto enclosureMatch = enclosure.match(body);
    if (!enclosureMatch.hasMatch()) co_return "feed has no <enclosure> url at " + url;
    static const QRegularExpression signature(R"(\s[A-Za-z_][\w.-]*:edSignature\s*=)");
    if (!body.contains(signature))
        co_return "enclosure at " + url + " is unsigned (no edSignature attribute) - the updater will refuse it";
    static const QRegularExpression version(R"(<([A-Za-z_][\w.-]*):version(?:\s[^>]*)?>([\s\S]*?)</\1:version\s*>)");
    const auto versionMatch = version.match(body);
    const std::string offered = versionMatch.hasMatch() ? versionMatch.captured(2).trimmed().toStdString() : "";
    co_return "looks OK - " + url + " offers " + (offered.empty() ? std::string("(no version)") : offered) + " at " +
        enclosureMatch.captured(1).toStdString();
}

Task<std::optional<LatestRelease>> fetchLatestRelease(std::string url, std::chrono::milliseconds timeout) {
    if (url.empty()) co_return std::nullopt;
    QNetworkAccessManager network;
    try {
        const HttpResponse response =
            co_await httpExchange(network, QNetworkRequest(QUrl(QString::fromStdString(url))), "GET", {}, timeout);
        if (response.status != 200) co_return std::nullopt;
        co_return parseLatestRelease(response.body.toStdString());
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

}  // namespace vd
