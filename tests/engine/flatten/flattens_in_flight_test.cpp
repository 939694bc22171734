#include "engine/flatten/flattens_in_flight.h"

#include <gtest/gtest.h>

#include <optional>

namespace vd {
namespace {

// What waits for the flattens running now is called once the last of them ends, not for one that
// starts later, and at once when none runs.
TEST(FlattensInFlightTest, ThenRunsOnceTheFlattensRunningNowHaveEnded) {
    int called = 0;
    whenFlattensRunningNowEnd([&called] { ++called; });
    EXPECT_EQ(called, 1);

    std::optional<FlattenInFlight> first(std::in_place);
    std::optional<FlattenInFlight> second(std::in_place);
    whenFlattensRunningNowEnd([&called] { ++called; });
    std::optional<FlattenInFlight> later(std::in_place);
    first.reset();
    EXPECT_EQ(called, 1);
    second.reset();
    EXPECT_EQ(called, 2);
    later.reset();
    EXPECT_EQ(called, 2);
}

}  // namespace
}  // namespace vd
