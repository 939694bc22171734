/*
 * Checks how a texture list is counted by category and narrowed by a filter, and how the filter's
 * holder changes its choices. The filter functions work on a small asset type defined here, while
 * the holder is read back through a provider container.
 */
#include "state/library/texture_browser_filter.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

enum class Res { r1k, r2k, r4k };
struct Asset {
    std::string id;
    std::vector<std::string> categories;
    std::string searchText;
};

TEST(TextureBrowserFilter, CountsCategoriesAndFiltersByQueryAndCategory) {
    const std::vector<Asset> assets = {{"a", {"outdoor", "sunset"}, "alpine sunset"},
                                       {"b", {"indoor"}, "studio loft"},
                                       {"c", {"outdoor"}, "forest road"}};
    // Categories with the same count, here sunset and indoor, come in the order they are first
    // met, not by name.
    EXPECT_EQ(textureCategories(assets),
              (std::vector<std::pair<std::string, int>>{{"outdoor", 2}, {"sunset", 1}, {"indoor", 1}}));
    std::vector<Asset> storage;
    TextureBrowserFilter<Res> filter;
    // The result is a reference, either to the input or to the caller's storage, so both must
    // outlive its use.
    EXPECT_EQ(&filterTextures(assets, filter, storage), &assets) << "no filter: the very same list";
    // The query is trimmed and matched without regard to case, which finds asset a.
    filter.query = "  Sunset ";
    EXPECT_EQ(filterTextures(assets, filter, storage).size(), 1u);
    filter = filter.copyWith(std::string(""), std::string("outdoor"));
    EXPECT_EQ(filterTextures(assets, filter, storage).size(), 2u);
}

TEST(HdriBrowserFilterNotifier, TogglesTheCategory) {
    const NotifierProvider<HdriBrowserFilterNotifier<Res>> provider(
        [] { return std::make_unique<HdriBrowserFilterNotifier<Res>>(Res::r2k); });
    ProviderContainer container;
    auto& notifier = container.notifier(provider);
    EXPECT_EQ(notifier.toggleCategory("outdoor").category, "outdoor");
    // Choosing the category already set clears it.
    EXPECT_EQ(notifier.toggleCategory("outdoor").category, std::nullopt);
    EXPECT_EQ(notifier.setResolution(Res::r4k).resolution, Res::r4k);
    EXPECT_EQ(container.read(provider).resolution, Res::r4k);
}

}  // namespace
}  // namespace vd
