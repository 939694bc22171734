/*
 * Checks which tools can be chosen and what the tool rail remembers. The fixture makes doc-1 both
 * the active session and the studio's document, so the canvas size lock is on until a test
 * switches the session. Tools are chosen through the notifier, and the effects are read from the
 * tool, rail and crop mode providers of the same container.
 */
#include "state/documents/tools/tool_state.h"
#include "state/documents/session_seams/active_session_seams.h"
#include "state/documents/studio_frame/studio_frame_state.h"
#include "state/documents/tools/selection_state.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// The active session, switchable by the test.
class ActiveSession : public Notifier<std::optional<std::string>> {
  public:
    std::optional<std::string> build(Ref&) override { return "doc-1"; }
    void set(std::optional<std::string> id) { setState(std::move(id)); }
};
const NotifierProvider<ActiveSession> testActiveSession;

class ToolStateTest : public ::testing::Test {
  protected:
    // The session id is watched through a notifier, not fixed, so that a switch during a test also
    // updates the lock that depends on it.
    ToolStateTest()
        : container(
              {activeDocumentSessionIdProvider.overrideWith([](Ref& ref) { return ref.watch(testActiveSession); }),
               appIconStudioActiveDocumentProvider.overrideWithValue(std::string("doc-1"))}) {}

    ToolNotifier& tools() { return container.notifier(toolProvider); }
    const ToolState& tool() { return container.read(toolProvider); }

    ProviderContainer container;
};

TEST_F(ToolStateTest, StudioLockRefusesCanvasSizeToolsOnItsDocumentOnly) {
    EXPECT_TRUE(container.read(studioCanvasSizeLockedProvider));
    // A refused tool leaves the initial select in place, and the rail must not remember it either.
    for (ToolType type : {ToolType::crop, ToolType::slice, ToolType::sliceSelect}) {
        tools().setToolType(type);
        EXPECT_EQ(tool().toolType, ToolType::select) << toString(type);
    }
    EXPECT_TRUE(container.read(railStackSelectionProvider).empty());

    container.notifier(testActiveSession).set("doc-2");
    EXPECT_FALSE(container.read(studioCanvasSizeLockedProvider));
    tools().setToolType(ToolType::crop);
    EXPECT_EQ(tool().toolType, ToolType::crop);
}

TEST_F(ToolStateTest, RailRemembersTheLastToolOfEachSlot) {
    // With no active session the lock is off, which the slice select step further down needs.
    container.notifier(testActiveSession).set(std::nullopt);
    tools().setToolType(ToolType::pencil);
    tools().setToolType(ToolType::paintBrush);
    tools().setToolType(ToolType::select);
    EXPECT_EQ(tool().previousToolType, ToolType::paintBrush);
    // Pencil and brush share the slot keyed by paintBrush, so the later choice replaces the
    // earlier one. Select adds no entry.
    EXPECT_EQ(container.read(railStackSelectionProvider),
              (std::map<ToolType, ToolType>{{ToolType::paintBrush, ToolType::paintBrush}}));

    // Choosing the active tool again changes nothing.
    tools().setToolType(ToolType::select);
    EXPECT_EQ(tool().previousToolType, ToolType::paintBrush);

    tools().setToolType(ToolType::sliceSelect);
    // Slice select is remembered under the crop slot, yet the crop mode stays rectangular.
    EXPECT_EQ(container.read(railStackSelectionProvider).at(ToolType::crop), ToolType::sliceSelect);
    EXPECT_EQ(container.read(cropToolModeProvider), CropToolMode::rectangular);
    tools().setToolType(ToolType::directSelect);
    EXPECT_EQ(container.read(railStackSelectionProvider).at(ToolType::pathSelect), ToolType::directSelect);
}

TEST(SelectionState, SetsCompareAndHashWithoutOrder) {
    SelectionState a, b;
    // Filling the two sets in opposite orders would expose an equality or a hash that depends on
    // insertion order.
    for (const char* id : {"a", "b", "c", "d", "e"}) a.ids.insert(id);
    for (const char* id : {"e", "d", "c", "b", "a"}) b.ids.insert(id);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    b.anchorId = "a";
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace vd
