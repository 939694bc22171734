// The app's brief: its name, category, up to three vibes and what to avoid. Always built through
// capped(), so the limits hold for every value.
#pragma once

#include "framework/values/json.h"
#include "services/studio/appicon_enums.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

class AppIconBrief {
  public:
    static constexpr int kNameLimit = 30;   // user-perceived characters
    static constexpr int kAvoidLimit = 60;  // user-perceived characters
    static constexpr size_t kVibeLimit = 3;

    // The empty brief.
    AppIconBrief() = default;

    // Vibes without repeats and at most three, in the order given; name and avoid trimmed and cut
    // to their limits counted in grapheme clusters, so a combined emoji counts once.
    static AppIconBrief capped(const std::string& avoid = {}, std::optional<AppIconCategory> category = std::nullopt,
                               const std::string& name = {}, const std::vector<AppIconVibe>& vibes = {});

    AppIconBrief copyWith(std::optional<std::string> avoid = std::nullopt,
                          std::optional<AppIconCategory> category = std::nullopt,
                          std::optional<std::string> name = std::nullopt,
                          std::optional<std::vector<AppIconVibe>> vibes = std::nullopt,
                          bool clearCategory = false) const;

    const std::string& name() const { return _name; }
    const std::optional<AppIconCategory>& category() const { return _category; }
    const std::vector<AppIconVibe>& vibes() const { return _vibes; }
    const std::string& avoid() const { return _avoid; }
    bool isEmpty() const { return _name.empty() && !_category && _vibes.empty() && _avoid.empty(); }

    bool operator==(const AppIconBrief& other) const = default;
    size_t hash() const;

    // "name", "category", "vibes", "avoid", each only when set: the empty brief is {}.
    Json toJson() const;
    // Never fails: members of the wrong type and unknown names are ignored.
    static AppIconBrief fromJson(const Json& value);

  private:
    std::string _name;
    std::optional<AppIconCategory> _category;
    std::vector<AppIconVibe> _vibes;
    std::string _avoid;
};

// `text` trimmed and cut to its first `limit` grapheme clusters.
std::string trimToGraphemes(const std::string& text, int limit);

}  // namespace vd
