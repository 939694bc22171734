#include "ui/showcase/video_length/showcase_length_edit.h"

#include "framework/providers/provider_container.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/video_length/showcase_drop_keys_confirm.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace vd {
namespace {

std::vector<int64_t> lensTimes(const ShowcaseTimeline& t) {
    std::vector<int64_t> times;
    for (const auto& key : t.lens) times.push_back(key.tMs);
    return times;
}

// A 6 s Showcase with lens keys at 0, 3000 and 6000 ms under an edit scope; the question is
// answered by the test.
struct Fixture {
    ProviderContainer providers;
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    HistoryManager history{providers.notifier(showcaseHistoryStateProvider)};
    QWidget host;
    QWidget* inspector = new QWidget(&host);
    std::vector<int> asked;
    std::optional<bool> reply;  // none: keep the question open
    ShowcaseDropKeysAnswer pending;
    ShowcaseTimeline start;

    Fixture() {
        new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
        start.settings.durationMs = 6000;
        for (int64_t t : {0, 3000, 6000})
            start = showcaseWriteTrackValue(start, ShowcaseTrackId::lens, t, ShowcaseLensKey{});
        studio.setShowcase(start);
        setShowcaseDropKeysAsker([this](QWidget*, ProviderContainer&, int count, ShowcaseDropKeysAnswer answer) {
            asked.push_back(count);
            if (reply)
                answer(*reply);
            else
                pending = std::move(answer);
        });
    }
    ~Fixture() { setShowcaseDropKeysAsker({}); }

    // Drags through `lengths` live, then ends the gesture.
    void drag(std::vector<int64_t> lengths) {
        for (int64_t ms : lengths) studio.setShowcase(showcaseWithLength(start, ms));
        endShowcaseLengthEdit(inspector, providers, start, showcase());
    }
    ShowcaseTimeline showcase() { return *providers.read(appIconStudioProvider).showcase; }
    size_t steps() { return history.undoStack().size(); }
};

TEST(ShowcaseLengthEditTest, CountsOnlyKeysAfterTheEndOnTheCameraListOfTheMode) {
    ShowcaseTimeline t;
    t.settings.durationMs = 10000;
    for (int64_t ms : {0, 3000, 6000}) t = showcaseWriteTrackValue(t, ShowcaseTrackId::lens, ms, ShowcaseLensKey{});
    // The first value on an empty lane lands at 0, so the blur lane holds keys at 0 and 9000 ms.
    t = showcaseWriteTrackValue(t, ShowcaseTrackId::blur, 9000, ShowcaseBlurKey{});
    t = showcaseWriteTrackValue(t, ShowcaseTrackId::blur, 9000, ShowcaseBlurKey{});
    t.free.push_back({8000, ShowcaseFreeKey{}, ShowcaseEasing::ease()});  // not the camera list in orbit mode
    EXPECT_EQ(showcaseKeysPastEnd(t, 3000), 2);
    EXPECT_EQ(showcaseKeysPastEnd(t, 2999), 3);
    EXPECT_EQ(showcaseKeysPastEnd(t, 9000), 0);
    t.settings.cameraMode = ShowcaseCameraMode::free;
    EXPECT_EQ(showcaseKeysPastEnd(t, 3000), 3);
}

TEST(ShowcaseLengthEditTest, ShortenAsksOnceAndRecordsTheFinalLengthOnTheStart) {
    struct Case {
        std::vector<int64_t> drag;
        bool reply;
        std::vector<int> asked;
        int64_t length;
        std::vector<int64_t> keys;
        size_t steps;
    };
    const Case cases[] = {
        {{5000}, true, {1}, 5000, {0, 3000}, 1},
        {{5000}, false, {1}, 6000, {0, 3000, 6000}, 0},
        // Passing 2 s on the way does not lose the key at 3000 ms.
        {{4000, 2000, 5500}, true, {1}, 5500, {0, 3000}, 1},
        // A key right at the new end stays and is not asked about.
        {{3000}, true, {1}, 3000, {0, 3000}, 1},
        {{6000}, true, {}, 6000, {0, 3000, 6000}, 0},
        {{9000}, true, {}, 9000, {0, 3000, 6000}, 1},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.reply = c.reply;
        f.drag(c.drag);
        EXPECT_EQ(f.asked, c.asked) << c.drag.back();
        EXPECT_EQ(f.showcase().settings.durationMs, c.length) << c.drag.back();
        EXPECT_EQ(lensTimes(f.showcase()), c.keys) << c.drag.back();
        ASSERT_EQ(f.steps(), c.steps) << c.drag.back();
        if (c.steps) {
            EXPECT_EQ(f.history.undoStack().back().command->label(), "Video length");
        }
    }
}

TEST(ShowcaseLengthEditTest, ClosingTheInspectorDuringTheQuestionPutsTheStartBack) {
    Fixture f;
    f.drag({4000});
    ASSERT_EQ(f.asked, std::vector<int>{1});
    EXPECT_EQ(f.showcase().settings.durationMs, 4000);  // the live length waits for the answer
    delete f.inspector;
    EXPECT_EQ(f.showcase(), f.start);
    f.pending(true);  // answered after the close: nothing written or recorded
    EXPECT_EQ(f.showcase(), f.start);
    EXPECT_EQ(f.steps(), 0u);
}

TEST(ShowcaseLengthEditTest, NothingHappensWithoutAShowcase) {
    Fixture f;
    bool done = false;
    endShowcaseLengthEdit(f.inspector, f.providers, std::nullopt, f.start, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(f.asked.empty());
    EXPECT_EQ(f.steps(), 0u);
}

}  // namespace
}  // namespace vd
