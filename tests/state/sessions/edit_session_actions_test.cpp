/*
 * Checks the actions that settle a layer-style, mask-refine or liquify session, first directly on
 * a container and then through the port that the history hooks use. A session counts as open while
 * its provider holds a non-null value, so the tests open one by setting the state and read the
 * result back from the same notifier. The last test covers the pane geometry, a process-wide
 * object that no container resets.
 */
#include "state/documents/sessions/edit_session_actions.h"

#include "state/documents/sessions/edit_session_holders.h"
#include "state/edit_gate/editor_floating_panels.h"
#include "state/edit_gate/editor_sessions_port.h"
#include "state/sessions/canvas_pane_geometry.h"
#include "state/studio/appicon_ai_panel.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// The session values are the editor runtime's; the actions only ask whether one is held, so a
// non-null stand-in that is never dereferenced serves.
template <typename Session>
std::shared_ptr<const Session> standIn() {
    // The aliasing constructor shares ownership of the int while handing out a Session pointer to
    // it. When the last copy goes, the int is deleted and no Session destructor runs, so Session
    // may be abstract or incomplete here.
    const auto marker = std::make_shared<int>(1);
    return std::shared_ptr<const Session>(marker, reinterpret_cast<const Session*>(marker.get()));
}

// A liquify session with three positions, 0 to 2. Sessions are immutable: a step makes a new one.
class CountingLiquify final : public LiquifySession {
  public:
    explicit CountingLiquify(int position) : position(position) {}
    std::shared_ptr<const LiquifySession> stepped(bool back) const override {
        const int next = position + (back ? -1 : 1);
        // Null means there is no such step. From 0 a step back gives -1 and is refused; from 1 it
        // gives 0 and yields a new session.
        if (next < 0 || next > 2) return nullptr;
        return std::make_shared<CountingLiquify>(next);
    }
    const int position;
};

// Gives -1 when no session is held. The cast is to a reference, so a session of another kind
// throws std::bad_cast instead of passing as a position.
int liquifyPosition(ProviderContainer& container) {
    const auto session = container.read(liquifySessionProvider);
    return session ? dynamic_cast<const CountingLiquify&>(*session).position : -1;
}

TEST(EditSessionActions, SettleOnlyTheSessionThatIsOpen) {
    ProviderContainer container;
    auto& layerStyle = container.notifier(layerStyleEditProvider);
    auto& refine = container.notifier(maskRefineSessionProvider);
    auto& liquify = container.notifier(liquifySessionProvider);

    // Without sessions every action leaves everything as it was.
    commitLayerStyleSession(container);
    cancelMaskRefineSession(container);
    commitLiquifySession(container);
    EXPECT_FALSE(undoLiquifySession(container));
    EXPECT_FALSE(redoLiquifySession(container));
    EXPECT_FALSE(layerStyle.isOpen() || refine.isOpen() || liquify.isOpen());

    // A command beside the open layer-style panel keeps the edit; an undo ends it.
    layerStyle.setState(standIn<LayerStyleEdit>());
    commitLayerStyleSession(container, true);
    EXPECT_TRUE(layerStyle.isOpen());
    commitLayerStyleSession(container);
    EXPECT_FALSE(layerStyle.isOpen());

    int ends = 0;
    // A null edit must not run the callback, so the count stays 0; the held edit below raises it
    // to 1.
    restoreAndEndLayerStyleSession([&] { ++ends; }, nullptr);
    EXPECT_EQ(ends, 0);
    restoreAndEndLayerStyleSession([&] { ++ends; }, standIn<LayerStyleEdit>());
    EXPECT_EQ(ends, 1);

    refine.setState(standIn<MaskRefineSession>());
    cancelMaskRefineSession(container);
    EXPECT_FALSE(refine.isOpen());

    liquify.setState(std::make_shared<CountingLiquify>(1));
    EXPECT_TRUE(undoLiquifySession(container));
    EXPECT_EQ(liquifyPosition(container), 0);
    EXPECT_FALSE(undoLiquifySession(container)) << "no step before the first";
    // A refused undo must leave the session held at 0, not replace it with the null that the step
    // returned.
    EXPECT_EQ(liquifyPosition(container), 0);
    EXPECT_TRUE(redoLiquifySession(container));
    EXPECT_EQ(liquifyPosition(container), 1);
    commitLiquifySession(container);
    EXPECT_FALSE(liquify.isOpen());
}

TEST(EditSessionActions, TheHistoryHooksReachTheLayerStyleEditAndBothPanels) {
    std::vector<std::string> closed;
    // The closer records ids instead of closing anything. It captures the list by reference, so
    // the list is declared before the container and outlives it.
    ProviderContainer container({floatingPanelCloserProvider.overrideWithValue(
        FloatingPanelCloser([&](const std::string& id) { closed.push_back(id); }))});
    auto port = makeEditorSessionsPort(container);
    auto& layerStyle = container.notifier(layerStyleEditProvider);
    layerStyle.setState(standIn<LayerStyleEdit>());
    port->commitLayerStyleSession(true);
    EXPECT_TRUE(layerStyle.isOpen());
    port->commitLayerStyleSession(false);
    EXPECT_FALSE(layerStyle.isOpen());
    port->closeGeneratePanel();
    port->closeLayerStylePanel();
    EXPECT_EQ(closed, (std::vector<std::string>{kGeneratePanelId, kLayerStylePanelId}));
    EXPECT_EQ(std::string(kGeneratePanelId), "generate");
    EXPECT_EQ(std::string(kLayerStylePanelId), "layer-style");
}

TEST(CanvasPaneGeometry, AnswersTheSizeOfTheFirstPaneShowingTheSession) {
    CanvasPaneGeometry& geometry = CanvasPaneGeometry::instance();
    geometry.setSession("left", "s1");
    geometry.setSession("right", "s1");
    geometry.setSession("bare", "s2");
    geometry.setRect("right", QRectF(800, 0, 640, 480));
    geometry.setRect("left", QRectF(0, 0, 800, 600));
    // This pane has a rectangle but no session, so it must not answer for any of the sessions
    // asked about below.
    geometry.setRect("orphan", QRectF(0, 0, 10, 10));
    const struct {
        const char* session;
        std::optional<QSizeF> size;
    } cases[] = {
        {"s1", QSizeF(800, 600)},  // "left" was entered first, though its rectangle came later
        {"s2", std::nullopt},      // its pane has no rectangle
        {"s3", std::nullopt},      // no pane shows it
    };
    for (const auto& c : cases) EXPECT_EQ(geometry.sizeForSession(c.session), c.size) << c.session;
    geometry.removePane("left");
    EXPECT_EQ(geometry.sizeForSession("s1"), QSizeF(640, 480));
    // The instance is shared by the whole process, so every pane entered here has to be removed or
    // later tests would find it.
    for (const char* pane : {"right", "bare", "orphan"}) geometry.removePane(pane);
    EXPECT_EQ(geometry.sizeForSession("s1"), std::nullopt);
}

}  // namespace
}  // namespace vd
