/*
 * Reads one photo map from the backend into a StockPhoto and converts providers to and from their
 * wire names. The small readers share a rule: an absent or null member gives a default, and one of
 * the wrong kind throws. The id is stricter, because suggestedFileName builds a file name from it:
 * without a usable id there is no photo.
 */
#include "services/stock/stock_photo.h"

#include "core/l10n/localized.h"
#include "services/backend/backend_config.h"
#include "services/stock/safe_file_id.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd {
namespace {

std::string text(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return {};
    if (!found->is_string()) throw std::invalid_argument(std::string("stock photo: \"") + key + "\" is not a text");
    return found->get<std::string>();
}

std::string address(const Json& json, const char* key) {
    std::string url = text(json, key);
    if (url.starts_with("/")) url = BackendConfig::origin() + url;
    return url;
}

int whole(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return 0;
    if (!found->is_number()) throw std::invalid_argument(std::string("stock photo: \"") + key + "\" is not a number");
    const double value = found->get<double>();
    // NaN would pass through the clamp unchanged, and casting it to int is undefined.
    if (!std::isfinite(value)) return 0;
    // Clamped before the cast so that the value fits: 640.9 gives 640, -5 gives 0 and 1e12 gives
    // the largest int.
    return static_cast<int>(std::clamp(std::trunc(value), 0.0, double(std::numeric_limits<int>::max())));
}

// The text form of the id: a text as it is, a number as its digits.
std::optional<std::string> idOf(const Json& json) {
    const auto found = json.find("id");
    if (found == json.end() || found->is_null()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return found->dump();
    throw std::invalid_argument("stock photo: \"id\" is neither a text nor a number");
}

}  // namespace

std::string_view stockProviderName(StockProvider provider) {
    switch (provider) {
        case StockProvider::pexels: return "pexels";
        case StockProvider::unsplash: return "unsplash";
        case StockProvider::pixabay: return "pixabay";
    }
    return "pexels";
}

// Matches the exact wire name, so "Pexels" finds nothing. Only providers listed in kStockProviders
// can be found, so a new one must be added there too.
std::optional<StockProvider> stockProviderNamed(std::string_view name) {
    for (const StockProvider provider : kStockProviders)
        if (stockProviderName(provider) == name) return provider;
    return std::nullopt;
}

QString stockProviderLabel(StockProvider provider) {
    switch (provider) {
        case StockProvider::pexels: return localized(QStringLiteral("Pexels"));
        case StockProvider::unsplash: return localized(QStringLiteral("Unsplash"));
        case StockProvider::pixabay: return localized(QStringLiteral("Pixabay"));
    }
    return {};
}

std::string StockPhoto::suggestedFileName() const {
    return std::string(stockProviderName(provider)) + "-" + id + ".jpg";
}

std::optional<StockPhoto> StockPhoto::fromJson(const Json& json, StockProvider provider) {
    if (!json.is_object()) throw std::invalid_argument("stock photo: not a map");
    std::optional<std::string> id = idOf(json);
    StockPhoto photo;
    photo.provider = provider;
    photo.thumbUrl = address(json, "thumbUrl");
    photo.insertUrl = address(json, "insertUrl");
    photo.width = whole(json, "width");
    photo.height = whole(json, "height");
    photo.authorName = text(json, "authorName");
    // These links are kept as sent; only the two picture addresses get the backend's origin.
    photo.authorUrl = text(json, "authorUrl");
    photo.providerUrl = text(json, "providerUrl");
    // Absent and null leave this unset, but an empty text is stored as it is, which is why
    // StockApiClient tests for both.
    if (json.contains("downloadLocation") && !json["downloadLocation"].is_null())
        photo.downloadLocation = text(json, "downloadLocation");
    // Tested after the other members are read, so a member of the wrong kind throws even when the
    // id is unusable.
    if (!id || !isSafeFileId(*id)) return std::nullopt;
    photo.id = std::move(*id);
    return photo;
}

}  // namespace vd
