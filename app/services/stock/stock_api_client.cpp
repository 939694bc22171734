/*
 * Asks the backend for stock photos, reports downloads to it, and fetches picture bytes over HTTP.
 * The searches and the curated list share one path: the reply is read by photosOf, then remember
 * files the Unsplash download addresses by photo id. The BackdropPhoto form of trackDownload
 * depends on that map, so a photo not met in an earlier reply has no address and nothing is sent
 * for it. Calls to the backend go through one ParseClient, while fetchBytes works on a network
 * manager of its own.
 */
#include "services/stock/stock_api_client.h"

#include "framework/logging/log.h"
#include "services/backend/http_exchange.h"
#include "services/backend/parse_client.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <cmath>

namespace vd {
namespace {

// Every map among the reply's photos that reads as a photo of provider (or of its own
// "provider" when none is given); photos without a usable id are skipped.
std::vector<StockPhoto> photosOf(const Json& reply, std::optional<StockProvider> provider) {
    std::vector<StockPhoto> photos;
    const auto list = reply.find("photos");
    // A reply without a "photos" array counts as an empty list, not as an error.
    if (list == reply.end() || !list->is_array()) return photos;
    for (const Json& item : *list) {
        if (!item.is_object()) continue;
        std::optional<StockProvider> source = provider;
        if (!source) {
            const auto named = item.find("provider");
            // With no provider given, a photo whose "provider" is absent, not a text or unknown is
            // dropped, since nothing else tells where it came from.
            if (named == item.end() || !named->is_string()) continue;
            source = stockProviderNamed(named->get<std::string>());
            if (!source) continue;
        }
        // Only an unusable id skips a single photo; a member of the wrong kind makes fromJson
        // throw, and that ends the whole list.
        if (std::optional<StockPhoto> photo = StockPhoto::fromJson(item, *source))
            photos.push_back(std::move(*photo));
        else
            logDebug("[stock]", "skipped a photo without a usable id");
    }
    return photos;
}

// Other 3xx answers are not followed: a 304 goes on to the status test in fetchBytes and fails
// there as "Download failed (304)".
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Turns each HttpFailure into a StockDownloadException, so that fetchBytes reports transport
// failures and bad answers with one type.
Task<HttpResponse> getOnce(QNetworkAccessManager& network, const QUrl& url) {
    try {
        Task<HttpResponse> exchange = httpExchange(network, QNetworkRequest(url), "GET", {},
                                                   StockApiClient::kDownloadTimeout, StockApiClient::kMaxDownloadBytes);
        co_return co_await exchange;
    } catch (const HttpFailure& failure) {
        if (failure.timedOut()) throw StockDownloadException("Download timed out");
        // The size limit is recognised by the start of the message alone, so this text has to
        // match the one the exchange raises; otherwise the failure is reported as a network error.
        if (std::string(failure.what()).starts_with("The body is larger than"))
            throw StockDownloadException("Download failed (too large)");
        throw StockDownloadException(std::string("Network error: ") + failure.what());
    }
}

}  // namespace

StockApiClient::StockApiClient(TokenSource token)
    : _backend(std::make_unique<ParseClient>(std::chrono::seconds(30))), _token(std::move(token)) {}

// Defined here because the header only declares ParseClient, and unique_ptr needs the complete
// type to delete it.
StockApiClient::~StockApiClient() = default;

// An unset source and a source without a token both give an empty text, so the call to the backend
// is still made.
std::string StockApiClient::token() const {
    return _token ? _token().value_or(std::string()) : std::string();
}

// A later reply that names the same photo overwrites its address.
void StockApiClient::remember(const std::vector<StockPhoto>& photos) {
    for (const StockPhoto& photo : photos)
        if (photo.provider == StockProvider::unsplash && photo.downloadLocation && !photo.downloadLocation->empty())
            _downloadLocations.insert_or_assign(photo.id, *photo.downloadLocation);
}

Task<StockSearchResult> StockApiClient::search(StockProvider provider, std::string query, int page) {
    Json arguments = Json::object();
    arguments["provider"] = stockProviderName(provider);
    arguments["query"] = query;
    arguments["page"] = page;
    arguments["perPage"] = kPerPage;
    Task<Json> calling = _backend->callFunction("stockSearch", std::move(arguments), token());
    const Json reply = co_await calling;
    StockSearchResult result;
    result.photos = photosOf(reply, provider);
    result.page = page;
    // The requested page stands unless the reply holds a usable number: 2.7 gives 2, while 1e12 is
    // ignored. The bound keeps the value within int, where the cast is defined.
    if (const auto answered = reply.find("page"); answered != reply.end() && answered->is_number()) {
        const double value = answered->get<double>();
        if (std::isfinite(value) && std::abs(value) < 1e9) result.page = static_cast<int>(std::trunc(value));
    }
    const auto more = reply.find("hasMore");
    // Without a boolean "hasMore", a page that yielded at least one photo suggests another, and an
    // empty page ends the paging.
    result.hasMore = more != reply.end() && more->is_boolean() ? more->get<bool>() : !result.photos.empty();
    remember(result.photos);
    co_return result;
}

Task<std::vector<StockPhoto>> StockApiClient::showcaseBackdrops() {
    Task<Json> calling = _backend->callFunction("showcaseBackdrops", Json::object(), token());
    const Json reply = co_await calling;
    // No provider is passed, so each photo must name its own.
    std::vector<StockPhoto> photos = photosOf(reply, std::nullopt);
    remember(photos);
    co_return photos;
}

Task<void> StockApiClient::trackDownload(StockPhoto photo) {
    if (photo.provider != StockProvider::unsplash || !photo.downloadLocation || photo.downloadLocation->empty())
        co_return;
    Json arguments = Json::object();
    arguments["provider"] = "unsplash";
    arguments["id"] = photo.id;
    arguments["downloadLocation"] = *photo.downloadLocation;
    // The token lookup and the await both lie inside the try, so a failure in either is logged and
    // does not reach the caller.
    try {
        Task<Json> calling = _backend->callFunction("stockTrackDownload", std::move(arguments), token());
        co_await calling;
    } catch (const std::exception& error) {
        logDebug("[stock]", std::string("download report failed: ") + error.what());
    }
}

Task<void> StockApiClient::trackDownload(BackdropPhoto photo) {
    StockPhoto reported;
    reported.id = photo.id;
    // An unknown provider name becomes pexels, which the other overload ignores, so nothing is
    // reported for it.
    reported.provider = stockProviderNamed(photo.provider).value_or(StockProvider::pexels);
    if (const auto found = _downloadLocations.find(photo.id); found != _downloadLocations.end())
        reported.downloadLocation = found->second;
    Task<void> reporting = trackDownload(std::move(reported));
    co_await reporting;
}

Task<QByteArray> StockApiClient::fetchBytes(std::string url) {
    QNetworkAccessManager network;
    QUrl current(QString::fromStdString(url));
    // With kMaxRedirects at 5, the redirects met at counts 0 to 4 are followed and one met at
    // count 5 throws, so at most six requests are made.
    for (int redirects = 0;; ++redirects) {
        Task<HttpResponse> getting = getOnce(network, current);
        const HttpResponse response = co_await getting;
        if (isRedirect(response.status)) {
            const std::optional<QByteArray> location = response.header("Location");
            if (!location || redirects >= kMaxRedirects) throw StockDownloadException("Download failed (redirect)");
            // Resolving against the address just asked lets a relative Location such as "/b.jpg"
            // keep its host.
            current = current.resolved(QUrl(QString::fromUtf8(*location)));
            continue;
        }
        if (response.status != 200)
            throw StockDownloadException("Download failed (" + std::to_string(response.status) + ")");
        // A 200 with no bytes counts as a failure, so callers never receive an empty picture.
        if (response.body.isEmpty()) throw StockDownloadException("Downloaded image was empty");
        co_return response.body;
    }
}

// Reaches only the backend client; a running fetchBytes has its own network manager.
void StockApiClient::close() {
    _backend->close();
}

}  // namespace vd
