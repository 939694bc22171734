#include "ui/showcase/backdrop/showcase_stock_photo.h"

#include "core/l10n/localized.h"
#include "framework/logging/log.h"
#include "services/image/appicon_backdrop_store/appicon_backdrop_store.h"

namespace vd {
namespace {

std::string providerName(ShowcaseStockProvider provider) {
    switch (provider) {
        case ShowcaseStockProvider::pexels:
            return "pexels";
        case ShowcaseStockProvider::unsplash:
            return "unsplash";
        case ShowcaseStockProvider::pixabay:
            return "pixabay";
    }
    return "pexels";
}

}  // namespace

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

const Provider<ShowcaseStockSeams> showcaseStockSeamsProvider([](Ref&) {
    ShowcaseStockSeams seams;
    seams.curated = []() -> Task<std::vector<ShowcaseStockPhoto>> { co_return std::vector<ShowcaseStockPhoto>{}; };
    seams.search = [](ShowcaseStockProvider, std::string, int page) -> Task<StockSearchPage<ShowcaseStockPhoto>> {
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
        const auto curated = ref.watch(showcaseStockSeamsProvider).curated;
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
