/*
 * Exercises the port through which the history code reaches the sessions, the pages and the app
 * icon panel. The port works on the container it was made from and looks up the state at the time
 * of each call, so changes made after its creation are visible through it. The container therefore
 * has to outlive the port.
 */
#include "state/edit_gate/editor_sessions_port.h"

#include "editor_port_fixture.h"
#include "state/studio/appicon_ai_panel.h"
#include "state/studio/appicon_reimagine_session.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(EditorSessionsPort, AnswersTheHistoryHooksFromTheActiveSession) {
    ProviderContainer empty;
    // With no session open the port still answers: an unlocked page and no active page.
    EXPECT_EQ(makeEditorSessionsPort(empty)->pageLockOf("p2"), PageLock::none);
    EXPECT_EQ(makeEditorSessionsPort(empty)->activePageId(), std::nullopt);

    auto container = test::containerWithLockedSecondPage();
    auto port = makeEditorSessionsPort(*container);
    // The two lock enums list their values in different orders; the port maps them by name.
    EXPECT_EQ(port->pageLockOf("p2"), PageLock::all);
    EXPECT_EQ(port->pageLockOf("p1"), PageLock::none);
    // An unknown page id reads as unlocked, so a caller cannot tell it from an existing page
    // without a lock.
    EXPECT_EQ(port->pageLockOf("unknown"), PageLock::none);
    EXPECT_EQ(port->activePageId(), std::optional<std::string>("p1"));
    // The lock on "p2" does not stop history from moving to that page.
    port->focusPageForHistory("p2");
    EXPECT_EQ(port->activePageId(), std::optional<std::string>("p2"));
}

TEST(EditorSessionsPort, ReachesTheAppIconAiPanelAndTheReimaginePreview) {
    std::vector<std::string> closedPanels;
    ProviderContainer container({floatingPanelCloserProvider.overrideWithValue(
        FloatingPanelCloser([&](const std::string& id) { closedPanels.push_back(id); }))});
    auto port = makeEditorSessionsPort(container);
    container.notifier(appIconAiShownTabProvider).set(AppIconAiTab::create);
    EXPECT_FALSE(port->appIconLooksTabShown());
    container.notifier(appIconAiShownTabProvider).set(AppIconAiTab::looks);
    EXPECT_TRUE(port->appIconLooksTabShown());

    container.notifier(appIconAiPanelOpenProvider).set(true);
    // Closing has two effects to check: the open flag is cleared and the floating panel closer
    // receives the panel's id.
    port->closeAppIconAiPanel();
    EXPECT_FALSE(container.read(appIconAiPanelOpenProvider));
    EXPECT_EQ(closedPanels, std::vector<std::string>{kAppIconAiPanelId});

    // An edit takes the preview back and keeps the session.
    AppIconReimagineSession session;
    session.preview = AppIconReimaginePreview{"concept-1"};
    container.notifier(appIconReimagineProvider).begin(session);
    port->cancelAppIconReimaginePreview();
    ASSERT_TRUE(container.read(appIconReimagineProvider).has_value());
    EXPECT_FALSE(container.read(appIconReimagineProvider)->preview.has_value());
}

}  // namespace
}  // namespace vd
