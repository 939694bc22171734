/*
 * Runs saving and opening of Showcase presets with the file dialogs replaced by fakes. The
 * fixture's seams answer, cancel or throw as its flags say, the actions run to their end through
 * settle, and the tests then compare the notices, the Showcase, the undo stack and the workspace.
 * The flags must be set before save() or open() is called, as the seams read them during the call.
 * The last test leaves the seams out and writes a real file through the default save function.
 */
#include "ui/showcase/presets/showcase_preset_actions.h"

#include "support/settle_task.h"

#include "framework/providers/provider_container.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/file_panels/sandboxed_file_picker.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vd {
namespace {

using test::settle;

// Makes timelines that differ just in their duration, so a test can tell which one is current. The
// device is the one that the fixture's catalog lists.
ShowcaseTimeline showcase(int64_t durationMs) {
    ShowcaseTimeline t;
    t.settings.durationMs = durationMs;
    t.settings.deviceId = "phone_island";
    return t;
}

// Members are destroyed in reverse order, and the order here relies on that: screen goes first
// with whatever is parented to it, then history and edits, which refer to state inside providers,
// and providers last of these.
struct Fixture {
    std::vector<std::pair<std::string, std::string>> saved;
    // False stands for a save panel that the user cancelled, which is not a failure. An empty
    // openText means the same for the open panel.
    bool saveAnswer = true;
    bool failSave = false;
    std::optional<std::string> openText;
    bool failOpen = false;
    std::unique_ptr<ProviderContainer> providers;
    std::unique_ptr<AppIconStudioControllerEdits> edits;
    std::unique_ptr<HistoryManager> history;
    QWidget screen;

    Fixture() {
        ShowcasePresetSeams seams;
        // The seams capture this and read the flags when they are called, so a test can change
        // them after construction. It also means that a Fixture must not be copied or moved.
        seams.save = [this](std::string name, std::string text) -> Task<bool> {
            if (failSave) throw std::runtime_error("disk full");
            // The call is recorded before the answer is given, so saved also holds the text of a
            // save that ends as cancelled.
            saved.emplace_back(name, text);
            co_return saveAnswer;
        };
        seams.open = [this]() -> Task<std::optional<std::string>> {
            if (failOpen) throw std::runtime_error("no access");
            co_return openText;
        };
        ShowcaseCatalogEntry phone;
        phone.id = "phone_island";
        providers = std::make_unique<ProviderContainer>(std::vector<Override>{
            showcasePresetSeamsProvider.overrideWithValue(seams),
            showcaseLatestCatalogProvider.overrideWithValue(
                std::optional<ShowcaseAssetCatalog>(ShowcaseAssetCatalog(std::vector<ShowcaseCatalogEntry>{phone})))});
        AppIconStudioController& studio = providers->notifier(appIconStudioProvider);
        edits = std::make_unique<AppIconStudioControllerEdits>(studio);
        history = std::make_unique<HistoryManager>(providers->notifier(showcaseHistoryStateProvider));
        // The first Showcase is set directly on the studio and not as a command, so the undo stack
        // is still empty when a test begins.
        studio.setShowcase(showcase(6000));
        providers->notifier(showcaseWorkspaceProvider).open("s");
        new ShowcaseEditScope(*history, CommandContext{.appIconStudio = edits.get()}, &screen);
        // The notice controller is shared by the whole process. Notices left by an earlier test or
        // an earlier Fixture in the same test would otherwise show up in notices().
        for (const TessarynNotice& n : TessarynNoticeController::instance().notices())
            TessarynNoticeController::instance().close(n.id);
    }
    void save() {
        Task<void> task = saveShowcasePreset(*providers);
        settle(task);
    }
    void open() {
        Task<void> task = openShowcasePreset(*providers, &screen);
        settle(task);
    }
    // Reads through an optional without a check, which relies on the constructor having set a
    // Showcase.
    const ShowcaseTimeline& now() { return *providers->read(appIconStudioProvider).showcase; }
    std::vector<QString> notices() {
        std::vector<QString> texts;
        for (const TessarynNotice& n : TessarynNoticeController::instance().notices()) texts.push_back(n.message);
        return texts;
    }
};

// Three outcomes, each with its own Fixture: a saved preset is confirmed, a cancelled panel stays
// silent, and an error is reported. The stored text must equal the encoder's output for the
// current Showcase.
TEST(ShowcasePresetActionsTest, SavingSuggestsTheAppNameAndSaysWhatHappened) {
    Fixture f;
    f.save();
    ASSERT_EQ(f.saved.size(), 1u);
    EXPECT_EQ(f.saved[0].first, "Preset.tnshowcase");
    EXPECT_EQ(f.saved[0].second, encodeShowcasePreset(f.now()));
    EXPECT_EQ(f.notices(), std::vector<QString>{"Preset saved."});

    Fixture cancelled;
    cancelled.saveAnswer = false;
    cancelled.save();
    EXPECT_TRUE(cancelled.notices().empty());

    Fixture failing;
    failing.failSave = true;
    failing.save();
    EXPECT_EQ(failing.notices(), std::vector<QString>{"The preset could not be saved."});
}

TEST(ShowcasePresetActionsTest, OpeningRefusesWhatIsNoPresetAndAppliesOneThatIs) {
    std::string tooNew = encodeShowcasePreset(showcase(9000));
    // Swaps the 12 characters of the version field and leaves the rest of a valid preset alone, so
    // the version is the sole reason to refuse it. If the encoder's spacing changed, find would
    // return npos and replace would throw, which fails the test.
    tooNew.replace(tooNew.find("\"version\": 1"), 12, "\"version\": 2");
    struct Case {
        std::optional<std::string> text;
        bool failOpen;
        std::vector<QString> notices;
    };
    // The texts tell apart a newer preset, valid JSON that is no preset, and no JSON at all. The
    // last two cases have no text: the first is a cancelled panel and gives no notice, the second
    // an error and gives one.
    const Case refused[] = {
        {tooNew, false, {"This preset was made by a newer version of the app. Update to open it."}},
        {"{}", false, {"This file is not a Showcase preset."}},
        {"not json", false, {"This file is not a Showcase preset."}},
        {std::nullopt, false, {}},
        {std::nullopt, true, {"The preset could not be opened."}},
    };
    for (const Case& c : refused) {
        Fixture f;
        f.openText = c.text;
        f.failOpen = c.failOpen;
        f.open();
        EXPECT_EQ(f.notices(), c.notices) << c.text.value_or("none");
        // The whole timeline is compared, so a preset that was applied in part before being
        // refused would be noticed.
        EXPECT_EQ(f.now(), showcase(6000));
        EXPECT_TRUE(f.history->undoStack().empty());
    }

    Fixture f;
    // The playhead, the selection and playback are all moved off their defaults first. Otherwise
    // the checks at the end could not show that opening a preset resets them.
    f.providers->notifier(showcaseWorkspaceProvider).advanceTo(2500);
    f.providers->notifier(showcaseWorkspaceProvider).select({ShowcaseTrackId::lens, 0});
    f.providers->notifier(showcaseWorkspaceProvider).play();
    f.openText = encodeShowcasePreset(showcase(9000));
    f.open();
    EXPECT_EQ(f.notices(), std::vector<QString>{"Preset opened."});
    EXPECT_EQ(f.now().settings.durationMs, 9000);
    // The preset replaces the whole Showcase but must be a single undo step, so one undo can bring
    // the old one back.
    ASSERT_EQ(f.history->undoStack().size(), 1u);
    EXPECT_EQ(f.history->undoStack().back().command->label(), "Open preset");
    const ShowcaseWorkspaceState& ws = f.providers->read(showcaseWorkspaceProvider);
    EXPECT_EQ(ws.playheadMs, 0);
    EXPECT_FALSE(ws.playing);
    EXPECT_TRUE(ws.selection.empty());
}

TEST(ShowcasePresetActionsTest, TheDefaultSavePanelWritesAWholeJsonFile) {
    QTemporaryDir temp;
    // The chosen path has no extension on purpose: the file must still end up as Acme.tnshowcase.
    const std::string chosen = temp.filePath("Acme").toStdString();
    // The panel is a process-wide hook. It is saved here and put back after the task has settled,
    // as the save calls it while it runs.
    SandboxedFilePicker::SavePanel previous = SandboxedFilePicker::savePanel();
    SandboxedFilePicker::savePanel() = [chosen](const PanelRequest& request) -> std::optional<std::string> {
        EXPECT_EQ(request.fileName, "Acme.tnshowcase");
        return chosen;
    };
    const std::string text = encodeShowcasePreset(showcase(6000));
    Task<bool> saving = saveShowcasePresetFile(nullptr, "Acme.tnshowcase", text);
    EXPECT_TRUE(settle(saving));
    SandboxedFilePicker::savePanel() = previous;

    const QString written = temp.filePath("Acme.tnshowcase");
    // Python's parser reads the file independently of the encoder, and json.load fails on a file
    // that was cut short.
    QProcess python;
    python.start("python3",
                 {"-c", "import json,sys; d=json.load(open(sys.argv[1])); print(d['format'], d['version'])", written});
    python.waitForFinished(30000);
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "tessaryn.showcase 1");
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), QStringList{"Acme.tnshowcase"});  // no temporary left
}

}  // namespace
}  // namespace vd
