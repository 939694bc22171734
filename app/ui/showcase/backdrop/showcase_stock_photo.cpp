/*
 * Adapts the stock client to the pickers' own photo type and puts the curated list, search and
 * download behind three replaceable functions. With a client these forward to it and convert the
 * results; without one they answer with empty lists and a download served from the backdrop store.
 * The curated and download providers take their functions from the one seams provider, so
 * replacing it changes both.
 */
#include "ui/showcase/backdrop/showcase_stock_photo.h"

#include "core/l10n/localized.h"
#include "framework/logging/log.h"
#include "services/image/appicon_backdrop_store/appicon_backdrop_store.h"
#include "ui/stock/stock_api_client_provider.h"

namespace vd {
namespace {

// The name becomes part of the stored file's name through both the download and suggestedFileName,
// so changing one would keep photos stored earlier from being found.
std::string providerName(ShowcaseStockProvider provider) {
    switch (provider) {
        case ShowcaseStockProvider::pexels:
            return "pexels";
        case ShowcaseStockProvider::unsplash:
            return "unsplash";
        case ShowcaseStockProvider::pixabay:
            return "pixabay";
    }
    // Reached only by a value outside the enum, which the cast in showcaseStockPhotoOf doesn't
    // rule out.
    return "pexels";
}

std::vector<ShowcaseStockPhoto> showcasePhotosOf(const std::vector<StockPhoto>& photos) {
    std::vector<ShowcaseStockPhoto> shown;
    shown.reserve(photos.size());
    for (const StockPhoto& photo : photos) shown.push_back(showcaseStockPhotoOf(photo));
    return shown;
}

// The seams over the stock client: curated photos, searches and downloads it reports and fetches.
ShowcaseStockSeams seamsOver(std::shared_ptr<StockApiClient> client) {
    ShowcaseStockSeams seams;
    seams.curated = [client]() -> Task<std::vector<ShowcaseStockPhoto>> {
        Task<std::vector<StockPhoto>> listing = client->showcaseBackdrops();
        co_return showcasePhotosOf(co_await listing);
    };
    seams.search = [client](ShowcaseStockProvider provider, std::string query,
                            int page) -> Task<StockSearchPage<ShowcaseStockPhoto>> {
        // The cast goes by number, so both provider enums have to list the services in the same
        // order; showcaseStockPhotoOf relies on this in the other direction.
        Task<StockSearchResult> searching = client->search(static_cast<StockProvider>(provider), std::move(query), page);
        const StockSearchResult result = co_await searching;
        co_return StockSearchPage<ShowcaseStockPhoto>{showcasePhotosOf(result.photos), result.page, result.hasMore};
    };
    seams.download = [client](ShowcaseStockPhoto photo) -> Task<std::string> {
        Task<std::string> downloading = AppIconBackdropStore::download(
            *client, BackdropPhoto{providerName(photo.provider), photo.id, photo.fullUrl});
        co_return co_await std::move(downloading);
    };
    return seams;
}

}  // namespace

ShowcaseStockPhoto showcaseStockPhotoOf(const StockPhoto& photo) {
    ShowcaseStockPhoto shown;
    shown.id = photo.id;
    shown.provider = static_cast<ShowcaseStockProvider>(photo.provider);
    shown.thumbnailUrl = photo.thumbUrl;
    shown.fullUrl = photo.insertUrl;
    // An empty name stays unset, so the tooltip takes its form without an author.
    if (!photo.authorName.empty()) shown.authorName = photo.authorName;
    shown.authorUrl = photo.authorUrl;
    shown.providerUrl = photo.providerUrl;
    return shown;
}

QString showcaseStockProviderLabel(ShowcaseStockProvider provider) {
    switch (provider) {
        case ShowcaseStockProvider::pexels:
            return QStringLiteral("Pexels");
        case ShowcaseStockProvider::unsplash:
            return QStringLiteral("Unsplash");
        case ShowcaseStockProvider::pixabay:
            return QStringLiteral("Pixabay");
    }
    return QStringLiteral("Pexels");
}

std::string ShowcaseStockPhoto::suggestedFileName() const {
    return AppIconBackdropStore::fileNameFor(providerName(provider), id);
}

QString showcaseStockPhotoTooltip(const ShowcaseStockPhoto& photo) {
    const QString label = showcaseStockProviderLabel(photo.provider);
    if (photo.authorName && !photo.authorName->empty())
        return localized(QStringLiteral("Photo by %1$@ on %2$@"), {QString::fromStdString(*photo.authorName), label});
    return localized(QStringLiteral("Photo on %@"), {label});
}

const Provider<ShowcaseStockSeams> showcaseStockSeamsProvider([](Ref& ref) {
    // Watching the client means the seams are made anew when it appears, changes or goes away.
    if (std::shared_ptr<StockApiClient> client = ref.watch(stockApiClientProvider)) return seamsOver(std::move(client));
    ShowcaseStockSeams seams;
    seams.curated = []() -> Task<std::vector<ShowcaseStockPhoto>> { co_return std::vector<ShowcaseStockPhoto>{}; };
    seams.search = [](ShowcaseStockProvider, std::string, int page) -> Task<StockSearchPage<ShowcaseStockPhoto>> {
        // The asked page is echoed with no photos and hasMore false, so a request for page 3
        // yields an empty page 3 and paging ends there.
        co_return StockSearchPage<ShowcaseStockPhoto>{{}, page, false};
    };
    seams.download = [](ShowcaseStockPhoto photo) -> Task<std::string> {
        // Without the stock library a photo stored earlier still resolves; any other is refused.
        static UnavailableBackdropStockClient client;
        Task<std::string> downloading = AppIconBackdropStore::download(
            client, BackdropPhoto{providerName(photo.provider), photo.id, photo.fullUrl});
        co_return co_await std::move(downloading);
    };
    return seams;
});

const FutureProvider<std::vector<ShowcaseStockPhoto>> showcaseCuratedBackdropsProvider(
    [](Ref& ref) -> Task<std::vector<ShowcaseStockPhoto>> {
        // Kept as a local copy because the running coroutine reads its captured client from this
        // function object, which therefore has to last until the fetch ends.
        const auto curated = ref.watch(showcaseStockSeamsProvider).curated;
        // A standard exception becomes a log entry and an empty list, so watchers see no photos
        // instead of an error; other exceptions still pass through.
        try {
            Task<std::vector<ShowcaseStockPhoto>> fetching = curated();
            co_return co_await fetching;
        } catch (const std::exception& error) {
            logFailure("[showcase]", "curated backdrops", error);
        }
        co_return std::vector<ShowcaseStockPhoto>{};
    },
    ProviderLifetime::AutoDispose);

const Provider<std::function<Task<std::string>(ShowcaseStockPhoto)>> showcaseCuratedDownloadProvider([](Ref& ref) {
    return ref.watch(showcaseStockSeamsProvider).download;
});

}  // namespace vd
