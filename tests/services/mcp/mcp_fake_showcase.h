// A fake active AppIcon document for the Showcase tool tests.
#pragma once

#include "services/mcp/protocol/mcp_tool.h"
#include "services/mcp/tools/mcp_showcase_access.h"
#include "support/shipped_showcase_catalog.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd::test {

// The active AppIcon document with a Showcase history of its own.
class FakeShowcase : public McpShowcaseAccess {
  public:
    std::optional<ShowcaseTimeline> showcase;
    // Each pair is the timeline before and after one commit, so the same entry serves undo and
    // redo. The first half is empty when the commit created the Showcase.
    std::vector<std::pair<std::optional<ShowcaseTimeline>, ShowcaseTimeline>> done, undone;
    bool appIcon = true;
    bool ready = true;
    ShowcaseAssetCatalog assets = shippedShowcaseCatalog();
    // While this holds a text, seedStarter returns it and changes nothing.
    std::optional<std::string> gate;
    std::string brief;
    int seeded = 0;

    bool isAppIcon() const override { return appIcon; }
    const std::optional<ShowcaseTimeline>& current() const override { return showcase; }
    Task<std::optional<std::string>> assetProblem(ShowcaseTimeline timeline) override {
        if (timeline.settings.deviceId == "toaster") {
            co_return std::optional<std::string>("unknown device \"toaster\" - get_showcase lists the devices");
        }
        co_return std::nullopt;
    }
    // The pair is recorded before showcase is overwritten, otherwise the old timeline would be
    // lost. A new commit drops the redo entries, which no longer follow from the current state.
    // When ready is false, neither history nor timeline changes.
    bool commit(const ShowcaseTimeline& next, const std::string&) override {
        if (!ready) return false;
        done.emplace_back(showcase, next);
        undone.clear();
        showcase = next;
        return true;
    }
    Task<ShowcaseAssetCatalog> catalog() override { co_return assets; }
    Task<uint32_t> iconBackdrop() override { co_return 0xFF336699u; }
    // Seeding bypasses done, so a later undo cannot take the starter away; seeded counts only the
    // calls that got past the gate.
    std::optional<std::string> seedStarter(const ShowcaseTimeline& starter) override {
        if (gate) return gate;
        ++seeded;
        showcase = starter;
        return std::nullopt;
    }
    std::string briefName() const override { return brief; }
    // After commits A and B, undo moves B's entry to undone and shows A; redo moves it back and
    // shows B. An empty history gives false and leaves the timeline alone.
    std::optional<bool> step(bool undo) {
        auto& from = undo ? done : undone;
        auto& to = undo ? undone : done;
        if (from.empty()) return false;
        // Copied, because pop_back destroys the element.
        auto entry = from.back();
        from.pop_back();
        showcase = undo ? entry.first : std::optional<ShowcaseTimeline>(entry.second);
        to.push_back(entry);
        return true;
    }
};

// A tool's answer to one call, waited for.
inline Json runTool(const McpTool& tool, Json arguments) {
    return QCoro::waitFor(tool.handler(std::move(arguments)));
}

// A linear orbit key at t with the value v.
inline Json orbitKey(int t, Json v = Json::object()) {
    return Json{{"t", t}, {"e", "linear"}, {"v", std::move(v)}};
}

}  // namespace vd::test
