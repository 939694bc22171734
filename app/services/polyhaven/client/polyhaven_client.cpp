/*
 * Talks to the Poly Haven API through one QNetworkAccessManager. Listings and file records go
 * through apiGet, which builds the address, and parseAnswer, which turns the body into JSON.
 * hdriFile picks a download address out of a file record, and download fetches the bytes of such
 * an address. Transport failures and any status but 200 become PolyHavenException, while members
 * of the wrong kind surface as std::invalid_argument.
 */
#include "services/polyhaven/client/polyhaven_client.h"

#include "framework/values/json_nesting.h"
#include "services/backend/http_exchange.h"
#include "services/polyhaven/client/polyhaven_config.h"
#include "services/polyhaven/model/polyhaven_asset_id.h"
#include "services/polyhaven/model/polyhaven_exception.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace vd {
namespace {

// An answer nested deeper than the listings ever are is read as unreadable.
Json parseAnswer(const QByteArray& body) {
    const std::string_view text(body.constData(), size_t(body.size()));
    // The depth is checked before parsing. Too deep and malformed both give a discarded value, so
    // callers need only the one is_discarded test.
    if (!jsonNestingWithin(text, 32)) return Json(Json::value_t::discarded);
    // The false turns off the parser's exceptions; bad input comes back as a discarded value.
    return Json::parse(text, nullptr, false);
}

QNetworkRequest requestFor(const QUrl& url, const std::string& userAgent) {
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", QByteArray::fromStdString(userAgent));
    return request;
}

}  // namespace

PolyHavenClient::PolyHavenClient(std::string version, std::optional<std::string> apiBaseUrl)
    : _userAgent("Tessaryn/" + version + " (" + PolyHavenConfig::makerAddress + ")"),
      _apiBaseUrl(std::move(apiBaseUrl)),
      _network(std::make_unique<QNetworkAccessManager>()) {}

// Defined here because the header only forward-declares QNetworkAccessManager, and unique_ptr
// needs the complete type to delete it.
PolyHavenClient::~PolyHavenClient() = default;

void PolyHavenClient::dispose() {
    // The empty pointer marks the client as closed: apiGet and download test it and throw from
    // then on.
    _network.reset();
}

// pathAndQuery must begin with a slash, since the base ends without one. It is taken by value so
// that the coroutine owns the text across its suspension.
Task<QByteArray> PolyHavenClient::apiGet(std::string pathAndQuery) {
    if (!_network) throw PolyHavenException("Could not reach Poly Haven (the client is closed)");
    // Read anew for each request, so without an address of its own the client follows later
    // changes to PolyHavenConfig::apiBaseUrl.
    const std::string base = apiBaseUrl();
    if (base.empty()) throw PolyHavenException("Could not reach Poly Haven (no address is configured)");
    const QUrl url(QString::fromStdString(base + pathAndQuery), QUrl::StrictMode);
    HttpResponse response;
    try {
        response = co_await httpExchange(*_network, requestFor(url, _userAgent), "GET", {}, listTimeout);
    } catch (const HttpFailure& failure) {
        // Callers see one exception type whether the transport or the service failed.
        throw PolyHavenException(std::string("Could not reach Poly Haven (") + failure.what() + ")");
    }
    if (response.status != 200) throw PolyHavenException("Poly Haven answered " + std::to_string(response.status));
    co_return response.body;
}

Task<std::vector<PolyHavenAsset>> PolyHavenClient::listHdris() {
    return list(PolyHavenAssetType::hdri);
}

Task<std::vector<PolyHavenAsset>> PolyHavenClient::list(PolyHavenAssetType type) {
    // The key is one of three fixed words: nothing from outside enters the query.
    const QByteArray body = co_await apiGet("/assets?t=" + listingKey(type));
    const Json json = parseAnswer(body);
    if (json.is_discarded() || !json.is_object()) throw PolyHavenException("Poly Haven sent something unreadable");
    std::vector<PolyHavenAsset> assets;
    // Rows that fromJson refuses are skipped, but its std::invalid_argument is not caught here, so
    // one row with a member of the wrong kind fails the whole listing. The catalog's parse drops
    // such a row instead.
    for (const auto& [id, row] : json.items())
        if (auto asset = PolyHavenAsset::fromJson(id, row)) assets.push_back(std::move(*asset));
    // The stable sort keeps rows with equal download counts in the order they were read.
    std::stable_sort(assets.begin(), assets.end(),
                     [](const auto& a, const auto& b) { return a.downloadCount > b.downloadCount; });
    co_return assets;
}

Task<std::optional<Json>> PolyHavenClient::files(std::string assetId) {
    // The id becomes a path segment: only the plain id alphabet is sent.
    if (!isValidPolyHavenAssetId(assetId)) throw PolyHavenException("Not a Poly Haven asset id: " + assetId);
    const QByteArray body = co_await apiGet("/files/" + assetId);
    Json json = parseAnswer(body);
    if (json.is_discarded()) throw PolyHavenException("Poly Haven sent something unreadable");
    // Readable JSON that is not an object means "no files" and gives none; only an unreadable
    // answer throws.
    if (!json.is_object()) co_return std::nullopt;
    co_return json;
}

// The asked resolution comes first and is not repeated: r2k gives r2k, r4k, r1k.
std::vector<PolyHavenResolution> PolyHavenClient::resolutionOrder(PolyHavenResolution resolution) {
    std::vector<PolyHavenResolution> order{resolution};
    for (const auto r : {PolyHavenResolution::r4k, PolyHavenResolution::r2k, PolyHavenResolution::r1k})
        if (r != resolution) order.push_back(r);
    return order;
}

std::optional<std::string> PolyHavenClient::fileUrlOf(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    // Both kind checks come before the url is looked at, so a wrong "size" or "md5" throws even
    // when the url is good.
    if (const auto size = value.find("size"); size != value.end() && !size->is_number())
        throw std::invalid_argument("\"size\" is not a number");
    if (const auto md5 = value.find("md5"); md5 != value.end() && !md5->is_string())
        throw std::invalid_argument("\"md5\" is not text");
    const auto url = value.find("url");
    if (url == value.end() || !url->is_string() || url->get<std::string>().empty()) return std::nullopt;
    return url->get<std::string>();
}

// Walks the record as hdri, then resolution key, then "hdr", then "url". A missing step moves on
// to the next resolution, while a malformed file record throws and ends the search.
Task<std::optional<HdriFileRef>> PolyHavenClient::hdriFile(std::string assetId, PolyHavenResolution resolution) {
    const std::optional<Json> list = co_await files(std::move(assetId));
    if (!list) co_return std::nullopt;
    const auto hdri = list->find("hdri");
    if (hdri == list->end() || !hdri->is_object()) co_return std::nullopt;
    for (const PolyHavenResolution r : resolutionOrder(resolution)) {
        const auto entry = hdri->find(resolutionKey(r));
        if (entry == hdri->end() || !entry->is_object()) continue;
        const auto hdr = entry->find("hdr");
        if (hdr == entry->end()) continue;
        // The result carries the resolution actually found, which may differ from the one asked
        // for.
        if (auto url = fileUrlOf(*hdr)) co_return HdriFileRef{std::move(*url), r};
    }
    co_return std::nullopt;
}

Task<QByteArray> PolyHavenClient::download(std::string url) {
    if (!_network) throw PolyHavenException("Download failed (the client is closed)");
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    // A relative address has no host to ask, so it is refused before any request is made.
    if (!parsed.isValid() || parsed.isRelative()) throw PolyHavenException("Download failed (malformed address)");
    HttpResponse response;
    try {
        // Unlike apiGet, this passes a size limit and the longer timeout. Both are public members,
        // so a caller can change them before the call.
        response = co_await httpExchange(*_network, requestFor(parsed, _userAgent), "GET", {}, downloadTimeout,
                                         maxDownloadBytes);
    } catch (const HttpFailure& failure) {
        throw PolyHavenException(std::string("Download failed (") + failure.what() + ")");
    }
    if (response.status != 200) throw PolyHavenException("Download answered " + std::to_string(response.status));
    co_return response.body;
}

}  // namespace vd
