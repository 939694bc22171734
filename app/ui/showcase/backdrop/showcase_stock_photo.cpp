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
    std::string safe;
    safe.reserve(std::min(id.size(), kMaxIdLength));
    for (char c : id) {
        if (safe.size() == kMaxIdLength) break;
        safe.push_back(safeIdChar(c) ? c : '_');
    }
    if (safe.empty()) safe = "_";
    std::string name = providerName(provider);
    name.append("-");
    name.append(safe);
    name.append(".jpg");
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
            co_return co_await curated();
        } catch (const std::exception& error) {
            logWarning("[showcase]", std::string("curated backdrops: ") + error.what());
        }
        co_return std::vector<ShowcaseStockPhoto>{};
    },
    ProviderLifetime::AutoDispose);

const Provider<std::function<Task<std::string>(ShowcaseStockPhoto)>> showcaseCuratedDownloadProvider([](Ref& ref) {
    return ref.watch(showcaseStockSeamsProvider).download;
});

}  // namespace vd
