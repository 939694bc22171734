// A stock photo as the Showcase pickers see it, and what they need of the stock library: the
// curated backdrop list, a search, and the download of a photo into the local backdrop folder.
// These functions are the stock client's narrow seam here, replaceable by a host or a test
// through `showcaseStockSeamsProvider`.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "services/stock/stock_photo.h"
#include "state/library/stock_search_notifier.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

enum class ShowcaseStockProvider { pexels, unsplash, pixabay };

// "Pexels", "Unsplash" or "Pixabay".
QString showcaseStockProviderLabel(ShowcaseStockProvider provider);

struct ShowcaseStockPhoto {
    std::string id{};
    ShowcaseStockProvider provider = ShowcaseStockProvider::pexels;
    std::string thumbnailUrl{};
    std::string fullUrl{};
    std::optional<std::string> authorName{};
    // The photographer's and the photo's pages, for the credit's links; may be empty.
    std::string authorUrl{};
    std::string providerUrl{};

    bool operator==(const ShowcaseStockPhoto&) const = default;

    // "<provider>-<id>.jpg", the name the backdrop store keeps the photo under. The id comes from
    // the backend: every character outside [A-Za-z0-9_-] becomes "_" and it is cut to 64
    // characters, so the name can never leave the backdrop folder.
    std::string suggestedFileName() const;
};

// The stock client's photo as the pickers see it.
ShowcaseStockPhoto showcaseStockPhotoOf(const StockPhoto& photo);

// "Photo by <author> on <provider>", or "Photo on <provider>" without an author.
QString showcaseStockPhotoTooltip(const ShowcaseStockPhoto& photo);

using ShowcaseStockSearch = StockSearchNotifier<ShowcaseStockProvider, ShowcaseStockPhoto>;
using ShowcaseStockSearchState = ShowcaseStockSearch::State;

struct ShowcaseStockSeams {
    // The curated backdrop photos the backend serves.
    std::function<Task<std::vector<ShowcaseStockPhoto>>()> curated;
    // A page of a stock search.
    ShowcaseStockSearch::Search search;
    // The photo's local copy (downloaded when missing), as a file path; throws on failure.
    std::function<Task<std::string>(ShowcaseStockPhoto)> download;
};

// Over the stock client while a backend is configured. Without one: no curated photos, empty
// searches, and a download that finds only photos stored earlier.
extern const Provider<ShowcaseStockSeams> showcaseStockSeamsProvider;

// The curated photos while a view watches them; an empty list when they cannot be fetched (logged).
extern const FutureProvider<std::vector<ShowcaseStockPhoto>> showcaseCuratedBackdropsProvider;
// Downloads a stock photo into the backdrop folder and yields its path.
extern const Provider<std::function<Task<std::string>(ShowcaseStockPhoto)>> showcaseCuratedDownloadProvider;

}  // namespace vd
