// Whether the branding studio is on, read once at start-up (on when never set).
#pragma once

#include <string_view>

namespace vd {

class PreferenceStore;

class BrandingStudio {
  public:
    static constexpr std::string_view preferenceKey = "tessaryn_branding_studio";

    static void load(const PreferenceStore& preferences);
    static bool enabled();
};

}  // namespace vd
