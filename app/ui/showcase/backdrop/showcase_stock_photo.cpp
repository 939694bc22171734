#include "ui/showcase/backdrop/showcase_stock_photo.h"

#include "core/l10n/localized.h"
#include "framework/logging/log.h"

#include <stdexcept>

namespace vd {
namespace {

constexpr size_t kMaxIdLength = 64;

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

bool safeIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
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
    // Built in one buffer of known size (string concatenation draws a false overflow warning here).
    const std::string prefix = providerName(provider);
    const size_t idLength = std::max<size_t>(1, std::min(id.size(), kMaxIdLength));
    std::string name(prefix.size() + 1 + idLength + 4, '_');
    std::copy(prefix.begin(), prefix.end(), name.begin());
    name[prefix.size()] = '-';
    for (size_t i = 0; i < idLength && i < id.size(); ++i)
        if (safeIdChar(id[i])) name[prefix.size() + 1 + i] = id[i];
    std::copy_n(".jpg", 4, name.end() - 4);
    return name;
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
    seams.download = [](ShowcaseStockPhoto) -> Task<std::string> {
        throw std::runtime_error("stock photos are not available in this build");
        co_return std::string();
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
