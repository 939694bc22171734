// The icon the home screen shows: the own icon picture when it loads, else the open design in the
// studio's active variant; a picture that does not load is reported.
#include "state/showcase/edit_scope/showcase_icon_picture.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/providers/provider_container.h"
#include "layers/group/group_layer.h"
#include "engine/flatten/layer_siblings_painter.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/settle_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

LayerPtr managed(const std::string& name, bool visible) {
    LayerCommon common;
    common.id = name;
    common.name = name;
    common.isVisible = visible;
    return std::make_shared<GroupLayer>(common, std::vector<LayerPtr>{});
}

class ShowcaseIconPictureTest : public ::testing::Test {
  protected:
    // The painter captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed. It records the group names of the latest paint only, because the list is cleared
    // on each call.
    void SetUp() override {
        // Paints the canvas in a colour naming the background group it was handed.
        installLayerSiblingsPainter(
            [this](Canvas& canvas, const std::vector<LayerPtr>& layers, const LayerPaintPass& pass) {
                handed.clear();
                for (const LayerPtr& layer : layers) handed.push_back(layer->name());
                // The empty check comes first, since front() on an empty vector is undefined. Dark
                // gives blue 128 and anything else blue 255, so a single pixel tells the variants
                // apart.
                const bool dark = !layers.empty() && layers.front()->name() == "Background · Dark";
                canvas.drawRect(QRectF(QPointF(0, 0), pass.canvasSize), Paint::fill(dark ? 0xFF000080u : 0xFF0000FFu));
            });
        EditorDocumentState design;
        design.canvasSize = QSizeF(1024, 1024);
        design.isBackgroundTransparent = false;
        // The visibility flags point the wrong way on purpose of the check: the light background
        // is hidden and the dark one shown. A render that followed them would hand over the dark
        // group for the light variant.
        design.layers = {managed("Background", false), managed("Background · Dark", true), managed("Monochrome", true)};
        providers.notifier(editorDocumentProvider).setState(design);
        // setOwnIcon() dereferences the studio's showcase, so one must be set before any test body
        // runs.
        providers.notifier(appIconStudioProvider).setShowcase(ShowcaseTimeline{});
    }
    void TearDown() override { installLayerSiblingsPainter({}); }

    // Changes a copy of the current timeline, so its other settings stay. Passing nullopt removes
    // a path set earlier.
    void setOwnIcon(std::optional<std::string> path) {
        AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
        ShowcaseTimeline timeline = *studio.state().showcase;
        timeline.settings.iconImage = std::move(path);
        studio.setShowcase(timeline);
    }

    ProviderContainer providers;
    std::vector<std::string> handed;
};

TEST_F(ShowcaseIconPictureTest, TheDesignRendersInTheActiveVariant) {
    const ShowcaseIconRender render = providers.read(showcaseIconRenderProvider);
    const QImage light = test::settle(render(128));
    EXPECT_EQ(light.size(), QSize(128, 128));
    EXPECT_EQ(light.pixel(64, 64), qRgb(0, 0, 255));
    EXPECT_EQ(handed, std::vector<std::string>{"Background"});

    // The render function obtained above is kept and called again after the switch, so it must
    // look up the active variant on each call, not when it is created.
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioState dark = studio.state();
    dark.activeVariant = AppIconVariant::dark;
    studio.setState(dark);
    const QImage darkIcon = test::settle(render(64));
    EXPECT_EQ(darkIcon.pixel(10, 10), qRgb(0, 0, 128));
    EXPECT_EQ(handed, std::vector<std::string>{"Background · Dark"});
}

TEST_F(ShowcaseIconPictureTest, TheOwnIconWinsWhenItLoadsElseTheDesignStandsInAndTheMissingFileIsTold) {
    QTemporaryDir dir;
    const QString ownPath = dir.filePath("own.png");
    QImage own(60, 30, QImage::Format_RGB32);
    own.fill(Qt::green);
    // The centred square is x 15..45: its edges are green, the red margins are cut away.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 15; ++x) own.setPixel(x, y, qRgb(255, 0, 0)), own.setPixel(59 - x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(own.save(ownPath));

    struct Case {
        std::optional<std::string> path;
        QRgb corner;
        bool told;
    };
    const std::string missing = dir.filePath("gone.png").toStdString();
    for (const Case& c : {Case{std::nullopt, qRgb(0, 0, 255), false},
                          Case{ownPath.toStdString(), qRgb(0, 255, 0), false}, Case{missing, qRgb(0, 0, 255), true}}) {
        // The path is set before the render is made, and each case has its own list of reports, so
        // nothing carries over from the case before.
        setOwnIcon(c.path);
        std::vector<std::string> told;
        const ShowcaseIconRender render =
            showcaseIconPictureRender(providers, [&told](const std::string& path) { told.push_back(path); });
        const QImage icon = test::settle(render(32));
        EXPECT_EQ(icon.size(), QSize(32, 32));
        // A point close to the left edge. If the whole 60 by 30 picture were squeezed into the
        // square, the red margin would cover the first 8 of 32 pixels and show here.
        EXPECT_EQ(icon.pixel(1, 16), c.corner) << (c.path ? *c.path : "none");
        EXPECT_EQ(told, c.told ? std::vector<std::string>{missing} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace vd
