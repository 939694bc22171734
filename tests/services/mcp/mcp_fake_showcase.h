// A fake active AppIcon document for the Showcase tool tests.
#pragma once

#include "services/mcp/tools/mcp_showcase_access.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd::test {

// The active AppIcon document with a Showcase history of its own.
class FakeShowcase : public McpShowcaseAccess {
  public:
    std::optional<ShowcaseTimeline> showcase;
    std::vector<std::pair<std::optional<ShowcaseTimeline>, ShowcaseTimeline>> done, undone;
    bool appIcon = true;
    bool ready = true;

    bool isAppIcon() const override { return appIcon; }
    std::optional<ShowcaseTimeline> current() const override { return showcase; }
    Task<std::optional<std::string>> assetProblem(ShowcaseTimeline timeline) override {
        if (timeline.settings.deviceId == "toaster") {
            co_return std::optional<std::string>("unknown device \"toaster\" - get_showcase lists the devices");
        }
        co_return std::nullopt;
    }
    bool commit(const ShowcaseTimeline& next, const std::string&) override {
        if (!ready) return false;
        done.emplace_back(showcase, next);
        undone.clear();
        showcase = next;
        return true;
    }
    std::optional<bool> step(bool undo) {
        auto& from = undo ? done : undone;
        auto& to = undo ? undone : done;
        if (from.empty()) return false;
        auto entry = from.back();
        from.pop_back();
        showcase = undo ? entry.first : std::optional<ShowcaseTimeline>(entry.second);
        to.push_back(entry);
        return true;
    }
};

}  // namespace vd::test
