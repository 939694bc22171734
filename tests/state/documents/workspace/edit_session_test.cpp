/*
 * Exercises how edit sessions end, both when the document changes under them and when their holder
 * is closed directly. The fixture opens a channel session while the paint brush is active and
 * records the stroke keys given to the dropper. Its tests then publish a new channel list and read
 * back the session, the recorded keys and the active tool. The last test works without the fixture
 * and drives the liquify, expand-fill and deform-lift holders through small session subclasses.
 */
#include "state/documents/document/editor_document_notifier.h"
#include "state/documents/sessions/channel_edit_notifier.h"
#include "state/documents/sessions/edit_session_holders.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace vd {
namespace {

AlphaChannelPtr channel(const std::string& id, glm::dmat4 placement) {
    // One zero byte is enough for a 1 by 1 mask, since the tests vary only the id and the
    // placement.
    return std::make_shared<const AlphaChannel>(id, id, LayerMask(QByteArray(1, '\0'), 1, 1, QRectF(0, 0, 1, 1)),
                                                placement);
}

class ChannelEditTest : public ::testing::Test {
  protected:
    ChannelEditTest() {
        // The dropper is set through a free function, not on the container, and captures this
        // fixture, so the destructor has to take it out again.
        setLiveMaskStrokeDropper([this](const std::string& key) { dropped.push_back(key); });
        container.read(channelEditProvider);
        container.notifier(toolProvider).setToolType(ToolType::paintBrush);
        // The session names select while the brush is active, so a test can tell a tool put back
        // by the ending session from one left alone.
        container.notifier(channelEditProvider).setState(ChannelEditSession{"c1", ToolType::select});
    }
    ~ChannelEditTest() override { setLiveMaskStrokeDropper(nullptr); }

    // Starts from a copy of the current state, so the published document differs from the last one
    // in its channels alone.
    void setChannels(std::vector<AlphaChannelPtr> channels) {
        auto& document = container.notifier(editorDocumentProvider);
        EditorDocumentState next = document.state();
        next.alphaChannels = std::move(channels);
        document.setState(next);
    }

    ProviderContainer container;
    std::vector<std::string> dropped;
};

TEST_F(ChannelEditTest, SessionSurvivesOnlyUprightPlacementsOfItsChannel) {
    // Doubling both axes keeps the channel upright and unmirrored, so the session must stay open
    // and no stroke may be dropped.
    setChannels({channel("c1", glm::scale(glm::dmat4(1.0), glm::dvec3(2, 2, 1)))});
    EXPECT_TRUE(container.read(channelEditProvider));
    EXPECT_TRUE(dropped.empty());

    const struct {
        const char* name;
        glm::dmat4 placement;
    } ending[] = {
        {"rotated 90", glm::rotate(glm::dmat4(1.0), glm::radians(90.0), glm::dvec3(0, 0, 1))},
        {"mirrored", glm::scale(glm::dmat4(1.0), glm::dvec3(-1, 1, 1))},
    };
    for (const auto& c : ending) {
        // The previous case ended the session and switched the tool. Without this new setup and
        // the cleared list, the mirrored case would pass on what the rotated one left behind.
        container.notifier(channelEditProvider).setState(ChannelEditSession{"c1", ToolType::select});
        container.notifier(toolProvider).setToolType(ToolType::paintBrush);
        dropped.clear();
        setChannels({channel("c1", c.placement)});
        EXPECT_FALSE(container.read(channelEditProvider)) << c.name;
        EXPECT_EQ(dropped, std::vector<std::string>{"__channel__c1"}) << c.name;
        EXPECT_EQ(container.read(toolProvider).toolType, ToolType::select) << c.name;
    }
}

TEST_F(ChannelEditTest, DeletingTheChannelEndsTheSession) {
    // The list is not empty, so the session must end because its own id is gone.
    setChannels({channel("other", glm::dmat4(1.0))});
    EXPECT_FALSE(container.read(channelEditProvider));
    EXPECT_EQ(dropped, std::vector<std::string>{"__channel__c1"});
    EXPECT_EQ(container.read(toolProvider).toolType, ToolType::select);
}

// A liquify history with positions 0 and 1. A step yields a new object, or null past either end:
// from 1 one step back gives 0, and the next would give -1, hence null.
class TwoStepLiquify : public LiquifySession {
  public:
    explicit TwoStepLiquify(int position) : position(position) {}
    std::shared_ptr<const LiquifySession> stepped(bool back) const override {
        const int next = position + (back ? -1 : 1);
        if (next < 0 || next > 1) return nullptr;
        return std::make_shared<TwoStepLiquify>(next);
    }
    int position;
};

// Counts through a reference, because commit is const and the count must still be readable after
// the holder lets the session go. The counter has to outlive the session.
class RecordingLift : public SelectionDeformLiftSession {
  public:
    explicit RecordingLift(int& commits) : commits(commits) {}
    void commit(EditorDocumentNotifier&) const override { ++commits; }
    int& commits;
};

TEST(EditSessionHolders, ClosingOperationsWithAndWithoutAnOpenSession) {
    ProviderContainer container;
    auto& liquify = container.notifier(liquifySessionProvider);
    EXPECT_FALSE(liquify.undo());
    liquify.setState(std::make_shared<TwoStepLiquify>(1));
    EXPECT_TRUE(liquify.undo());
    EXPECT_FALSE(liquify.undo());  // no earlier step: nothing changes
    // The refused undo must leave the session at position 0, not clear it.
    EXPECT_EQ(dynamic_cast<const TwoStepLiquify&>(*liquify.state()).position, 0);

    auto& expand = container.notifier(expandFillProvider);
    expand.setPendingRequest(std::make_shared<int>(1));
    expand.dismiss();  // phase none: nothing happens
    EXPECT_TRUE(expand.hasPendingRequest());
    expand.setState(ExpandFillState{ExpandFillPhase::generating});
    expand.dismiss();
    EXPECT_FALSE(expand.hasPendingRequest());
    EXPECT_EQ(expand.state(), ExpandFillState{});

    auto& document = container.notifier(editorDocumentProvider);
    auto& lift = container.notifier(selectionDeformLiftProvider);
    int commits = 0;
    // With no lift open, committing and cancelling must both do nothing.
    commitSelectionDeformLiftRaw(document, lift);
    cancelSelectionDeformLiftRaw(lift);
    lift.setState(std::make_shared<RecordingLift>(commits));
    commitSelectionDeformLiftRaw(document, lift);
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(lift.isOpen());
}

}  // namespace
}  // namespace vd
