/*
 * Checks what happens when a library environment is downloaded, baked and made the Showcase's own.
 * The fixture joins a fake source, a real store in a temporary folder and a bake that returns
 * fixed values, so there is no network and no image decoding. Each test starts the work without
 * awaiting it, waits until the preparing flag falls, and then reads the settings, the undo stack
 * and the notices. The flag has to fall on success, on failure and when the edit road is gone, or
 * the wait would time out.
 */
#include "ui/showcase/scene_tab/showcase_scene_cards.h"

#include "framework/providers/provider_container.h"
#include "services/hdri/library/hdri_source.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/inspector/showcase_inspector_edit_road.h"
#include "ui/showcase/scene_tab/showcase_environment_tile.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace vd {
namespace {

// The online library without a network: a download that answers or fails.
class FakeHdriSource : public HdriSource {
  public:
    // Read after the delay in download, so it must not be changed while a preparation is still
    // running.
    bool fails = false;
    Task<std::optional<HdriFileRef>> hdriFile(std::string assetId, PolyHavenResolution) override {
        co_return HdriFileRef{"https://files.example/" + assetId + ".hdr", PolyHavenResolution::r1k};
    }
    Task<QByteArray> download(std::string) override {
        // Answers on a later turn of the event loop, as a real download does.
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        if (fails) throw std::runtime_error("offline");
        co_return QByteArray("hdr bytes");
    }
};

// The members are initialised in the order they are declared, not as the initialiser list is
// written. The store needs appData and source, the providers need the store, and the rest needs
// the providers, so moving a declaration can hand out something not yet built.
class EnvironmentPrepareTest : public ::testing::Test {
  protected:
    EnvironmentPrepareTest()
        : store(std::make_shared<ShowcasePolyHavenEnvStore>(
              source, appData.path().toStdString(),
              [](QByteArray) -> Task<ShowcaseIblBake> {
                  // The downloaded bytes are plain text and not an image, so the bake ignores them
                  // and returns a fixed result.
                  co_return ShowcaseIblBake{{1, 2, 3}, {0, 1, 0}, {1, 0.5, 0}, 0.5};
              })),
          providers({showcasePolyHavenEnvStoreProvider.overrideWithValue(store)}),
          studio(providers.notifier(appIconStudioProvider)),
          edits(studio),
          history(providers.notifier(showcaseHistoryStateProvider)) {
        studio.setShowcase(ShowcaseTimeline{});
        providers.notifier(showcaseWorkspaceProvider).open("s");
        new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
        road = std::make_shared<ShowcaseInspectorEditRoad>(providers, &host);
    }
    PolyHavenAsset asset(std::string id, std::string name) {
        PolyHavenAsset a;
        a.id = std::move(id);
        a.name = std::move(name);
        return a;
    }
    bool preparing() { return providers.read(showcaseEnvironmentPreparingProvider); }
    // Searches for one text and does not compare the whole list, since the controller is shared by
    // the process and this fixture does not clear it.
    bool noticeSays(const QString& text) {
        for (const TessarynNotice& notice : TessarynNoticeController::instance().notices())
            if (notice.message == text) return true;
        return false;
    }

    QTemporaryDir appData;
    FakeHdriSource source;
    std::shared_ptr<ShowcasePolyHavenEnvStore> store;
    ProviderContainer providers;
    AppIconStudioController& studio;
    AppIconStudioControllerEdits edits;
    HistoryManager history;
    QWidget host;
    std::shared_ptr<ShowcaseInspectorEditRoad> road;
};

TEST_F(EnvironmentPrepareTest, APreparedEnvironmentBecomesTheShowcasesInOneStep) {
    // The task is dropped on purpose and goes on by itself. It has already run up to its first
    // wait when the call returns, which is why the flag is set on the next line.
    static_cast<void>(showcaseUseEnvironment(providers, road, asset("venice_sunset", "Venice Sunset")));
    EXPECT_TRUE(preparing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preparing(); }, 5000));
    // The stored id is the asset's id with "ph:" in front.
    EXPECT_EQ(studio.state().showcase->settings.environmentId, "ph:venice_sunset");
    ASSERT_EQ(history.undoStack().size(), 1u);
    EXPECT_EQ(history.undoStack().back().command->label(), "Environment");
}

TEST_F(EnvironmentPrepareTest, AFailedPreparationLeavesTheEnvironmentAndSaysWhich) {
    source.fails = true;
    static_cast<void>(showcaseUseEnvironment(providers, road, asset("venice_sunset", "Venice Sunset")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preparing(); }, 5000));
    // The Showcase started with default settings, so an unchanged environment equals the one of a
    // new ShowcaseSettings.
    EXPECT_EQ(studio.state().showcase->settings.environmentId, ShowcaseSettings{}.environmentId);
    EXPECT_TRUE(history.undoStack().empty());
    EXPECT_TRUE(noticeSays(QStringLiteral("Could not prepare Venice Sunset.")));

    // An id that could reach a path is refused before any download, as a failure.
    source.fails = false;
    // The download would succeed now, so the failure has to come from the id itself.
    static_cast<void>(showcaseUseEnvironment(providers, road, asset("../escape", "Escape")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preparing(); }, 5000));
    EXPECT_TRUE(noticeSays(QStringLiteral("Could not prepare Escape.")));
    EXPECT_TRUE(history.undoStack().empty());

    // With the inspector gone meanwhile nothing is written, and the tile is not left busy.
    static_cast<void>(showcaseUseEnvironment(providers, road, asset("dusk", "Dusk")));
    // The road is dropped while the download is still waiting, so the preparation finishes with
    // nothing to write through. The undo stack must stay empty although the download itself
    // succeeds.
    road.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preparing(); }, 5000));
    EXPECT_TRUE(history.undoStack().empty());
}

}  // namespace
}  // namespace vd
