/*
 * Turns a cloud function call into one HTTP POST and its answer into a JSON object or a
 * ParseException. callFunction builds the headers and body, awaits httpExchange, then decodes the
 * answer. Failures before a response carry status 0 and code -1; later ones carry the HTTP status
 * and whatever code and message the body holds.
 */
#include "services/backend/parse_client.h"

#include "core/l10n/localized.h"
#include "framework/values/json_nesting.h"
#include "services/backend/backend_config.h"
#include "services/backend/backend_headers.h"
#include "services/backend/http_exchange.h"
#include "services/backend/parse_exception.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

namespace vd {

ParseClient::ParseClient(std::chrono::milliseconds timeout)
    : _network(std::make_unique<QNetworkAccessManager>()), _timeout(timeout) {}

ParseClient::~ParseClient() = default;

// Leaves _network null, which callFunction checks on entry.
void ParseClient::close() {
    _network.reset();
}

Task<Json> ParseClient::callFunction(std::string name, Json params, std::string sessionToken) {
    if (!_network) throw ParseException(0, -1, "Network error: the client is closed");
    QNetworkRequest request(QUrl(QString::fromStdString(BackendConfig::apiBaseUrl + "/functions/" + name)));
    request.setRawHeader("X-Parse-Application-Id", QByteArray::fromStdString(BackendConfig::applicationId));
    request.setRawHeader("Content-Type", "application/json");
    for (const auto& [header, value] : backendRequestHeaders()) {
        // The general header list holds the interface language; a content function may need
        // another, so this one value is replaced per function name.
        const std::string sent = header == "Accept-Language" ? backendLanguageFor(name) : value;
        request.setRawHeader(QByteArray::fromStdString(header), QByteArray::fromStdString(sent));
    }
    if (!sessionToken.empty()) request.setRawHeader("X-Parse-Session-Token", QByteArray::fromStdString(sessionToken));

    QByteArray body;
    // dump throws on text that is not valid UTF-8. It is converted here so that callers still meet
    // a ParseException.
    try {
        body = QByteArray::fromStdString(params.dump());
    } catch (const std::exception& error) {
        throw ParseException(0, -1, std::string("Network error: ") + error.what());
    }
    HttpResponse response;
    try {
        response = co_await httpExchange(*_network, request, "POST", body, _timeout);
    } catch (const HttpFailure& failure) {
        // A time-out and other transport failures share status 0 and code -1, so only the message
        // tells them apart.
        if (failure.timedOut()) throw ParseException(0, -1, "Request timed out");
        throw ParseException(0, -1, std::string("Network error: ") + failure.what());
    }

    // An answer nested deeper than any the backend sends is read as no answer.
    const std::string_view answer(response.body.constData(), size_t(response.body.size()));
    // With exceptions turned off, parse marks bad JSON as discarded instead of throwing. That
    // value, like a list or plain text, is no object and becomes an empty one, so the lookups
    // below are valid for any body.
    Json decoded = jsonNestingWithin(answer, 64) ? Json::parse(answer, nullptr, false) : Json();
    if (!decoded.is_object()) decoded = Json::object();
    // Only 200 is success. Status 400 with {"code":101,"error":"x"} throws (400, 101, "x"); with
    // an unreadable body it throws (400, -1) and the localized text.
    if (response.status != 200) {
        const auto codeIt = decoded.find("code");
        int code = -1;
        // A code that is not a whole number in int range is reported as none.
        if (codeIt != decoded.end() && codeIt->is_number_integer()) {
            // Read wide first: 4294967397 cut straight to 32 bits would pass for code 101.
            const auto wide = codeIt->get<int64_t>();
            if (wide >= INT32_MIN && wide <= INT32_MAX) code = static_cast<int>(wide);
        }
        const auto errorIt = decoded.find("error");
        std::string message = errorIt != decoded.end() && errorIt->is_string()
                                  ? errorIt->get<std::string>()
                                  : localized("Request failed (%@)", {QString::number(response.status)}).toStdString();
        throw ParseException(response.status, code, message);
    }
    const auto result = decoded.find("result");
    // A missing result, or one that is not an object, looks to the caller like an empty object.
    if (result != decoded.end() && result->is_object()) co_return *result;
    co_return Json::object();
}

}  // namespace vd
