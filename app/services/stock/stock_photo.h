// The stock libraries the backend searches, and one photo of theirs as the backend describes it.
#pragma once

#include "framework/values/json.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vd {

enum class StockProvider { pexels, unsplash, pixabay };

inline constexpr StockProvider kStockProviders[] = {StockProvider::pexels, StockProvider::unsplash,
                                                    StockProvider::pixabay};

// The wire name: "pexels", "unsplash" or "pixabay".
std::string_view stockProviderName(StockProvider provider);
std::optional<StockProvider> stockProviderNamed(std::string_view name);
// "Pexels", "Unsplash" or "Pixabay", localised.
QString stockProviderLabel(StockProvider provider);

struct StockPhoto {
    std::string id{};
    StockProvider provider = StockProvider::pexels;
    std::string thumbUrl{};
    std::string insertUrl{};
    int width = 0;
    int height = 0;
    std::string authorName{};
    std::string authorUrl{};
    std::string providerUrl{};
    std::optional<std::string> downloadLocation{};

    bool operator==(const StockPhoto&) const = default;

    // "<provider>-<id>.jpg"; the id is always one isSafeFileId accepts.
    std::string suggestedFileName() const;

    // None for a photo whose id is missing, null or no safe file name: such photos would share
    // one file name and show each other's picture. Throws std::invalid_argument for a member of
    // the wrong kind. Addresses starting with "/" get the backend's origin in front.
    static std::optional<StockPhoto> fromJson(const Json& json, StockProvider provider);
};

class StockDownloadException : public std::runtime_error {
  public:
    explicit StockDownloadException(const std::string& message)
        : std::runtime_error("StockDownloadException: " + message), _message(message) {}
    const std::string& message() const { return _message; }

  private:
    std::string _message;
};

}  // namespace vd
