// The filter of the online HDRI browser and the category list and filtering it drives. The
// asset and resolution types belong to the HDRI library; these are written over them: an
// asset needs `categories` (texts) and `searchText` (lower-case text, a member or a method).
#pragma once

#include "framework/providers/providers.h"

#include <QString>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

template <typename Resolution>
struct TextureBrowserFilter {
    std::string query;
    std::optional<std::string> category;
    Resolution resolution{};

    TextureBrowserFilter copyWith(std::optional<std::string> newQuery = std::nullopt,
                                  std::optional<std::string> newCategory = std::nullopt,
                                  std::optional<Resolution> newResolution = std::nullopt,
                                  bool clearCategory = false) const {
        TextureBrowserFilter next = *this;
        if (newQuery) next.query = *newQuery;
        if (clearCategory)
            next.category.reset();
        else if (newCategory)
            next.category = *newCategory;
        if (newResolution) next.resolution = *newResolution;
        return next;
    }
    bool operator==(const TextureBrowserFilter&) const = default;
};

template <typename Resolution>
class HdriBrowserFilterNotifier : public Notifier<TextureBrowserFilter<Resolution>> {
  public:
    using Filter = TextureBrowserFilter<Resolution>;
    explicit HdriBrowserFilterNotifier(Resolution initial = {}) : _initial(initial) {}
    Filter build(Ref&) override { return Filter{{}, std::nullopt, _initial}; }

    Filter toggleCategory(const std::string& category) {
        const Filter& current = this->state();
        this->setState(current.category == category ? current.copyWith(std::nullopt, std::nullopt, std::nullopt, true)
                                                    : current.copyWith(std::nullopt, category));
        return this->state();
    }
    Filter setResolution(Resolution resolution) {
        this->setState(this->state().copyWith(std::nullopt, std::nullopt, resolution));
        return this->state();
    }
    Filter setQuery(std::string query) {
        this->setState(this->state().copyWith(std::move(query)));
        return this->state();
    }

  private:
    Resolution _initial;
};

// (category, count) pairs, most used first; equal counts keep first-seen order.
template <typename Asset>
std::vector<std::pair<std::string, int>> textureCategories(const std::vector<Asset>& assets) {
    std::vector<std::pair<std::string, int>> counts;
    for (const auto& asset : assets) {
        for (const auto& category : asset.categories) {
            auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == category; });
            if (it == counts.end())
                counts.emplace_back(category, 1);
            else
                ++it->second;
        }
    }
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return counts;
}

// An asset's search text, whether it keeps it as a member or computes it.
template <typename Asset>
std::string searchTextOf(const Asset& asset) {
    if constexpr (requires { asset.searchText(); })
        return asset.searchText();
    else
        return asset.searchText;
}

template <typename Asset, typename Resolution>
const std::vector<Asset>& filterTextures(const std::vector<Asset>& assets,
                                         const TextureBrowserFilter<Resolution>& filter, std::vector<Asset>& storage) {
    const std::string q = QString::fromStdString(filter.query).trimmed().toLower().toStdString();
    if (q.empty() && !filter.category) return assets;  // the very same list
    storage.clear();
    for (const auto& asset : assets) {
        if (filter.category &&
            std::find(asset.categories.begin(), asset.categories.end(), *filter.category) == asset.categories.end())
            continue;
        if (!q.empty() && searchTextOf(asset).find(q) == std::string::npos) continue;
        storage.push_back(asset);
    }
    return storage;
}

}  // namespace vd
