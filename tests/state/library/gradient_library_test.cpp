/*
 * Drives a gradient library notifier over an in-memory file whose load takes 20 ms, so the test
 * can act while that load is still running. The fake's two coroutines serve the stored JSON and
 * record the saved documents in order. The test adds an entry during the load, waits for the
 * merge, then removes a loaded entry, checking the published list and the recorded writes as it
 * goes.
 */
#include "state/library/gradient_library.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using namespace std::chrono_literals;

struct FakeFile {
    Json content;
    std::vector<Json> writes;

    GradientLibraryStorage storage() {
        return {[this]() -> Task<Json> {
                    // Without this pause the load could finish before add runs, and the early add
                    // would go untested.
                    co_await QCoro::sleepFor(20ms);
                    co_return content;
                },
                [this](Json json) -> Task<void> {
                    writes.push_back(std::move(json));
                    co_return;
                }};
    }
};

TEST(GradientLibrary, KeepsEntriesAddedBeforeTheLoadAndWritesThemAll) {
    FakeFile file;
    // One of these three entries survives the load: g2 is a solid fill and the last has no id.
    file.content = Json::parse(R"({"version":1,"gradients":[
        {"id":"g1","name":"  ","gradient":{"type":"gradient","gradientType":"linear","stops":[
            {"color":4278190080,"position":0.0},{"color":4294967295,"position":1.0}]}},
        {"id":"g2","name":"Solid","gradient":{"type":"solid","color":4294901760}},
        {"name":"no id"}]})");
    const NotifierProvider<GradientLibraryNotifier> library(
        [&] { return std::make_unique<GradientLibraryNotifier>(file.storage()); });
    ProviderContainer container;
    auto& notifier = container.notifier(library);
    GradientFill radial;
    radial.type = GradientType::radial;
    radial.stops = {GradientStop{0xFFFF0000u, 0.0}, GradientStop{0xFF0000FFu, 1.0}};
    radial.radius = 0.9;
    const std::string id = notifier.add(radial);
    EXPECT_EQ(container.read(library)[0].name, "Gradient 1");
    // A radial fill with radius 0.9 went in, yet the entry reads linear with radius 0.5: add
    // resets the shape.
    EXPECT_EQ(container.read(library)[0].gradient.type, GradientType::linear);
    EXPECT_EQ(container.read(library)[0].gradient.radius, 0.5);
    EXPECT_TRUE(file.writes.empty()) << "the save waits for the load";

    while (notifier.loading()) QCoro::waitFor(QCoro::sleepFor(5ms));
    const auto& entries = container.read(library);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, "g1");
    EXPECT_EQ(entries[0].name, "Gradient") << "a blank name reads as Gradient";
    // Loaded entries come first, so the early one has moved from index 0 to 1.
    EXPECT_EQ(entries[1].id, id);
    ASSERT_EQ(file.writes.size(), 1u);
    EXPECT_EQ(file.writes[0]["version"], 1);
    EXPECT_EQ(file.writes[0]["gradients"].size(), 2u);
    EXPECT_EQ(file.writes[0]["gradients"][1]["id"], id);

    notifier.remove("g1");
    QCoro::waitFor(QCoro::sleepFor(5ms));
    ASSERT_EQ(file.writes.size(), 2u);
    EXPECT_EQ(file.writes[1]["gradients"].size(), 1u);
}

}  // namespace
}  // namespace vd
