#include "state/edit_gate/editor_sessions_port.h"

#include "editor_port_fixture.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(EditorSessionsPort, AnswersTheHistoryHooksFromTheActiveSession) {
    ProviderContainer empty;
    EXPECT_EQ(makeEditorSessionsPort(empty)->pageLockOf("p2"), PageLock::none);
    EXPECT_EQ(makeEditorSessionsPort(empty)->activePageId(), std::nullopt);

    auto container = test::containerWithLockedSecondPage();
    auto port = makeEditorSessionsPort(*container);
    // The two lock enums list their values in different orders; the port maps them by name.
    EXPECT_EQ(port->pageLockOf("p2"), PageLock::all);
    EXPECT_EQ(port->pageLockOf("p1"), PageLock::none);
    EXPECT_EQ(port->pageLockOf("unknown"), PageLock::none);
    EXPECT_EQ(port->activePageId(), std::optional<std::string>("p1"));
    port->focusPageForHistory("p2");
    EXPECT_EQ(port->activePageId(), std::optional<std::string>("p2"));
}

}  // namespace
}  // namespace vd
