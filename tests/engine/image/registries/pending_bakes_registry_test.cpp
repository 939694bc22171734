// With no bake encoding, nothing waits: the session services and the undo routing end at once.
#include "engine/image/registries/pending_bakes_registry.h"

#include "commands/routing/undo_routing.h"
#include "state/sessions/session_services.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(PendingBakes, NothingPendingAndEveryWaitEndsAtOnce) {
    const SessionServices services = defaultSessionServices();
    EXPECT_FALSE(services.hasPendingBakes());
    // A Task that ends without suspending is done as soon as it is made, with no event loop.
    bool stepped = false;
    Task<void> sessionWait = services.awaitPendingBakes();
    EXPECT_TRUE(sessionWait.isReady());
    UndoRoutingServices routing;
    routing.awaitPendingBakes = [] { return PendingBakesRegistry::instance().awaitAll(); };
    UndoRoutingServices::install(routing);
    Task<void> undo = dischargeAndNavigate([&] { stepped = true; });
    EXPECT_TRUE(stepped);
    EXPECT_TRUE(undo.isReady());
    UndoRoutingServices::install({});
}

}  // namespace
}  // namespace vd
