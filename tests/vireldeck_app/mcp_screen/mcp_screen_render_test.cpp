// An AI client edits the open Showcase while its screen is shown: a wallpaper picture set through
// set_showcase_timeline shows on the device in the next rendered PNG, and so does a new app name,
// though the render borrows the live viewport's scene, which draws its screens only when told.
#include "support/no_file_dialogs.h"
#include "support/showcase_display_fixture.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "services/mcp/tools/mcp_showcase_render_tool.h"
#include "services/mcp/tools/mcp_showcase_tools.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "services/storage/storage_test_support.h"
#include "state/edit_gate/editor_command_bridge.h"
#include "state/sessions/document_session_manager.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/screen/showcase_screen.h"
#include "ui/showcase/screen/showcase_standalone_host.h"
#include "ui/widgets/overlay_host.h"
#include "vireldeck_app/app/mcp_showcase_access.h"
#include "vireldeck_app/app/new_project_document.h"
#include "vireldeck_app/app/showcase_seam_overrides.h"
#include "vireldeck_app/app/vireldeck_project.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

using test::NoDialogs;

// Share of the picture near `colour` (each channel within `slack`).
double shareNear(const QImage& picture, QColor colour, int slack) {
    // Fixing the format to RGB32 drops any alpha, so the channel comparison sees plain colours
    // whatever format the PNG was loaded in.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int64_t hits = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            if (std::abs(c.red() - colour.red()) <= slack && std::abs(c.green() - colour.green()) <= slack &&
                std::abs(c.blue() - colour.blue()) <= slack)
                ++hits;
        }
    // Both loops step by two, so a quarter of the pixels are looked at and the divisor is halved
    // on each side to match: a 1200x800 picture gives 600 * 400 = 240000 samples, and 12000 hits
    // make a share of 0.05.
    return double(hits) / (double(image.width() / 2) * double(image.height() / 2));
}

// Counts pixels whose red, green and blue differences add up to more than 24, so faint render
// noise is ignored: 8 on each channel (24) does not count, 9 + 8 + 8 (25) does. Pictures of
// different sizes count as changed in every pixel of `a`.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24)
                ++count;
        }
    return count;
}

class McpScreenRenderTest : public test::AppDataFolders {
  protected:
    void SetUp() override {
        AppDataFolders::SetUp();
        // Preferences live in memory, so the test neither reads nor writes stored ones. The seams
        // are moved in one by one because all overrides have to be handed to the container when it
        // is constructed.
        std::vector<Override> overrides{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
            newProjectDocumentOverride()};
        for (Override& seam : documentSessionSeamOverrides()) overrides.push_back(std::move(seam));
        for (Override& seam : showcaseSeamOverrides()) overrides.push_back(std::move(seam));
        for (Override& seam : localShowcaseAssetOverrides()) overrides.push_back(std::move(seam));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        project = std::make_unique<VireldeckProject>(*container, std::make_unique<NoDialogs>(), root / "media");
        // Blocks until the coroutine has finished, so the steps below start with a project already
        // created.
        QCoro::waitFor(project->newProject());
        studio = std::make_unique<AppIconStudioControllerEdits>(container->notifier(appIconStudioProvider));
        // The context keeps only a raw pointer to `studio`, which the fixture owns. The same
        // context goes to the bridge and to the window, so both reach one controller.
        CommandContext context;
        context.appIconStudio = studio.get();
        container->notifier(editorCommandBridgeProvider).publish(context);
        window = std::make_unique<ShowcaseStandaloneHost>(*container, context,
                                                          [] { return new QLabel(QStringLiteral("Acme")); });
        OverlayHost::install(window.get());
        window->resize(1200, 800);
        window->show();
    }
    // The window goes first, since it and the project were built on a reference to the container;
    // the base class cleans up last, once they are gone. This also runs when an ASSERT has ended
    // the test early.
    void TearDown() override {
        window.reset();
        project.reset();
        container.reset();
        AppDataFolders::TearDown();
    }

    // Waits in two stages while events keep running: up to 30 s for the screen and its viewport to
    // exist, then up to 90 s for a texture and the ready status. A timeout returns false and
    // leaves the failure to the caller's ASSERT.
    bool liveSceneReady() {
        if (!QTest::qWaitFor([&] { return window->screen() && window->screen()->viewport(); }, 30000)) return false;
        ShowcaseViewport* viewport = window->screen()->viewport();
        return QTest::qWaitFor(
            [&] { return viewport->textureId().has_value() && viewport->status() == ShowcaseSceneStatus::ready; },
            90000);
    }
    // The lambda holds a bare container pointer and looks the showcase up at each call, so it must
    // not be used after TearDown.
    McpShowcaseSource source() {
        ProviderContainer* providers = container.get();
        return [providers] { return mcpWindowShowcase(*providers); };
    }
    Json call(const McpTool& tool, Json arguments) { return QCoro::waitFor(tool.handler(std::move(arguments))); }
    // The PNG the render tool wrote for the frame at 0 ms.
    QImage render() {
        const Json result =
            call(mcpRenderShowcaseTool(source(), mcpWindowShowcaseRenderSeams(*container, nullptr)), {{"timeMs", 0}});
        // EXPECT, because ASSERT can only be used in a function returning void. The picture's path
        // comes as JSON text inside the second content entry, hence the extra parse; a file that
        // cannot be loaded yields a null QImage.
        EXPECT_FALSE(result.value("isError", false)) << result.dump();
        const Json details = Json::parse(result["content"][1]["text"].get<std::string>());
        return QImage(QString::fromStdString(details["path"].get<std::string>()));
    }

    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<VireldeckProject> project;
    std::unique_ptr<AppIconStudioControllerEdits> studio;
    std::unique_ptr<ShowcaseStandaloneHost> window;
};

TEST_F(McpScreenRenderTest, AWallpaperPictureAndANewAppNameReachTheNextRender) {
    ASSERT_TRUE(liveSceneReady());
    ASSERT_NE(ShowcaseLiveSceneRegistry::instance().live(), nullptr) << "renders borrow the live scene";
    const QColor magenta(0xF0, 0x18, 0xE8);
    const QString wallpaper = QString::fromStdString((root / "magenta.png").string());
    QImage picture(600, 1300, QImage::Format_RGB32);
    picture.fill(magenta);
    ASSERT_TRUE(picture.save(wallpaper));

    const QImage before = render();
    ASSERT_FALSE(before.isNull());

    // The whole timeline is read, one setting is changed and everything is sent back, so the
    // wallpaper is the only edit between the two renders.
    Json showcase = call(mcpGetShowcaseTool(source()), Json::object())["structuredContent"]["timeline"];
    ASSERT_TRUE(showcase.is_object());
    showcase["settings"]["wallpaperImage"] = wallpaper.toStdString();
    const Json written = call(mcpSetShowcaseTimelineTool(source()), {{"timeline", showcase}});
    ASSERT_FALSE(written.value("isError", false)) << written.dump();
    // Nothing here asks the viewport to redraw or waits for it: the render call itself has to pick
    // up the new wallpaper.
    const QImage withWallpaper = render();
    saveShowcaseScreenshot(*window, "mcp_wallpaper_screen.png");
    // With a slack of 60, magenta (240, 24, 232) accepts red from 180, green up to 84 and blue
    // from 172, which leaves room for lighting and smoothing.
    const double share = shareNear(withWallpaper, magenta, 60);
    const double shareBefore = shareNear(before, magenta, 60);
    std::printf("magenta share of the render: %.4f before, %.4f with the picture\n", shareBefore, share);
    // The share must pass 2% and also five times the baseline: 0.001 before asks for more than
    // 0.02, 0.01 before for more than 0.05.
    EXPECT_GT(share, std::max(0.02, 5 * shareBefore)) << "the picture's colour on the device screen";

    // The starter's camera shows only the dock: a still, sharp, head-on shot of the whole screen,
    // where the app's name sits under its icon.
    AppIconStudioController& studioState = container->notifier(appIconStudioProvider);
    ShowcaseTimeline framed = *studioState.state().showcase;
    // A single key at time 0 leaves no second key to move towards, and emptying the lens track
    // removes its keys as well.
    framed.orbit = {{0, ShowcaseOrbitKey{}.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.5)}};
    framed.lens = {};
    ShowcaseSettings still = framed.settings;
    still.cameraMode = ShowcaseCameraMode::orbit;
    still.blurMode = ShowcaseBlurMode::off;
    framed.settings = still;
    // The framing is set before both name renders, so they differ only in the brief.
    studioState.setShowcase(framed);
    // Only the third argument is given; each nullopt keeps the field's current value.
    studioState.setBrief(studioState.state().brief.copyWith(std::nullopt, std::nullopt, std::string("A")));
    const QImage shortName = render();
    studioState.setBrief(
        studioState.state().brief.copyWith(std::nullopt, std::nullopt, std::string("Wonderfully long app name")));
    const QImage longName = render();
    const int changed = differingPixels(shortName, longName);
    std::printf("pixels changed by the name: %d\n", changed);
    EXPECT_GT(changed, 30) << "the home screen was drawn again with the new name";
    const QString folder = qEnvironmentVariable("VD_SHOWCASE_SCREENSHOT_DIR");
    // The pictures are kept only when the variable names a folder. A failed EXPECT above still
    // gets here, so they can help to explain it.
    if (!folder.isEmpty()) {
        withWallpaper.save(folder + QStringLiteral("/mcp_wallpaper_render.png"));
        longName.save(folder + QStringLiteral("/mcp_name_render.png"));
    }
}

}  // namespace
}  // namespace vd
