/*
 * Checks the gate that tells outside callers why they may not edit now: it returns a reason as
 * text, or nothing when the edit may go ahead. The first test sets up one reason at a time, the
 * second combines reasons and passes a lease, and the third reads the gate through the provider
 * that the tool server uses. Texts are compared exactly, so rewording a reason breaks these tests.
 */
#include "state/edit_gate/external_edit_gate.h"

#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "session_fixture.h"
#include "state/documents/sessions/edit_session_holders.h"
#include "state/documents/tools/tool_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace vd {
namespace {

using test::SessionFixture;

// Its presence in the provider is what blocks the edit; committing does nothing.
class OpenLift final : public SelectionDeformLiftSession {
  public:
    void commit(EditorDocumentNotifier&) const override {}
};

// Each row sets up exactly one reason on an open, idle document; the rows are in the gate's order.
TEST(ExternalEditGate, NamesEachReasonInItsOrder) {
    struct Case {
        const char* expected;
        std::function<void(SessionFixture&)> arrange;
    };
    const std::vector<Case> cases{
        {"no document is open", [](SessionFixture&) {}},
        {"the user is mid-gesture on the canvas",
         [](SessionFixture& f) { f.container.notifier(interactionPhaseProvider).setState(InteractionPhase::gesture); }},
        {"an AI generation is running",
         [](SessionFixture& f) { f.container.notifier(aiActionStateProvider).setState(AiActionState{true}); }},
        {"a brush stroke is still encoding", [](SessionFixture& f) { f.neighbours->pendingBakes = true; }},
        {"a selection deform lift is open",
         [](SessionFixture& f) {
             f.container.notifier(selectionDeformLiftProvider).setState(std::make_shared<OpenLift>());
         }},
        {"an edit session is open on the canvas", [](SessionFixture& f) { f.neighbours->reimagineOpen = true; }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A new fixture for every row keeps the state of one reason from leaking into the next.
        SessionFixture f;
        // Row 0 expects the missing document, so it alone runs without a session.
        if (i > 0) f.manager().openSession(SessionFixture::document("A"), std::nullopt, false);
        cases[i].arrange(f);
        EXPECT_EQ(externalEditBlocked(f.container), std::optional<std::string>(cases[i].expected)) << i;
    }
}

TEST(ExternalEditGate, FirstReasonWinsAndOwnRunsAndDocumentlessToolsPass) {
    SessionFixture f;
    // With the last argument false the caller needs no document, so the reason that row 0 above
    // expects does not apply.
    EXPECT_EQ(externalEditBlocked(f.container, std::nullopt, false), std::nullopt);

    f.manager().openSession(SessionFixture::document("A"), std::nullopt, false);
    // Two reasons hold at once, the gesture and the open edit session; the gesture comes earlier
    // in the order and is the one reported.
    f.neighbours->reimagineOpen = true;
    f.container.notifier(interactionPhaseProvider).setState(InteractionPhase::gesture);
    EXPECT_EQ(externalEditBlocked(f.container), std::optional<std::string>("the user is mid-gesture on the canvas"));
    f.container.notifier(interactionPhaseProvider).reset();
    f.neighbours->reimagineOpen = false;

    auto& ai = f.container.notifier(aiActionStateProvider);
    // The lease marks the run as the caller's own. The same running state passes with it and is
    // refused without it.
    const auto lease = ai.takeLease();
    ai.setState(AiActionState{true});
    EXPECT_EQ(externalEditBlocked(f.container, lease), std::nullopt);
    EXPECT_EQ(externalEditBlocked(f.container), std::optional<std::string>("an AI generation is running"));
    // Expand-fill generating is someone else's run even for the lease holder.
    f.container.notifier(expandFillProvider).setState(ExpandFillState{ExpandFillPhase::generating});
    EXPECT_EQ(externalEditBlocked(f.container, lease), std::optional<std::string>("an AI generation is running"));
}

TEST(ExternalEditGate, ServesTheToolServer) {
    // This fixture only lends its fakes. The session is opened in the second container below,
    // which has the gate override added.
    test::SessionFixture plain;
    auto overrides = test::sessionOverrides(plain.storage, plain.neighbours, plain.prefs);
    overrides.push_back(mcpEditGateOverride());
    ProviderContainer container{std::move(overrides)};
    const auto gate = container.read(mcpEditGateProvider);
    EXPECT_EQ(gate(true), std::optional<std::string>("no document is open"));
    container.notifier(documentSessionManagerProvider).openSession(SessionFixture::document("A"), std::nullopt, false);
    EXPECT_EQ(gate(true), std::nullopt);
}

}  // namespace
}  // namespace vd
