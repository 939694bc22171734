#include "ui/showcase/style_tab/showcase_template_previews.h"

#include "support/showcase_display_fixture.h"
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/library/showcase_template.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/test_paths.h"
#include "ui/showcase/style_tab/showcase_templates_grid.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace vd {
namespace {

// Distinct colours in a coarse grid of samples: a blank or single-colour frame has one or two.
size_t coloursIn(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 9)
        for (int x = 0; x < image.width(); x += 9) colours.insert(image.pixel(x, y) & 0xF0F0F0u);
    return colours.size();
}

TEST(ShowcaseTemplatePreviewDisplayTest, PreviewsAreRenderedOnceAndKept) {
    QTemporaryDir cache;
    std::vector<Override> overrides = localShowcaseAssetOverrides();
    overrides.push_back(showcaseTemplatePreviewFolderProvider.overrideWithValue(cache.path()));
    // No live viewport in this test: render through a headless lease.
    overrides.push_back(showcaseTemplatePreviewRenderProvider.overrideWithValue(
        ShowcaseTemplatePreviewRender(showcaseRenderTemplatePreview)));
    ProviderContainer providers(overrides);
    ASSERT_TRUE(std::holds_alternative<ShowcaseAvailable>(QCoro::waitFor(ShowcaseRenderer::instance().probe())));

    const ShowcaseTemplate& hero = *showcaseTemplateById("hero_orbit");
    const std::optional<QImage> first = QCoro::waitFor(showcaseRenderTemplatePreview(providers, hero));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSize(480, 270));
    EXPECT_GT(coloursIn(*first), 8u);
    const std::optional<QImage> other =
        QCoro::waitFor(showcaseRenderTemplatePreview(providers, *showcaseTemplateById("screen_orbit")));
    ASSERT_TRUE(other);
    EXPECT_NE(first->convertToFormat(QImage::Format_RGB32), other->convertToFormat(QImage::Format_RGB32));

    // Through the preview cache: rendered once, then read from the cache folder.
    ASSERT_TRUE(QCoro::waitFor(showcaseTemplatePreview(providers, hero)));
    EXPECT_TRUE(QFileInfo::exists(cache.filePath("hero_orbit.jpg")));

    // The grid reads the others from the same folder: seeded with one rendered picture, so the
    // grid shows without a render per template.
    for (const ShowcaseTemplate& templ : showcaseTemplateLibrary()) {
        const QString file = cache.filePath(QString::fromStdString(templ.id) + ".jpg");
        if (!QFileInfo::exists(file)) ASSERT_TRUE(other->save(file, "JPG")) << templ.id;
    }

    // The grid as it looks once the previews are in.
    providers.notifier(appIconStudioProvider)
        .setShowcase(showcaseStarterTimeline(0xFFE8E4DCu, "phone_island", ShowcasePoseKey{}, 1.0));
    ShowcaseTemplatesGrid grid(providers);
    grid.resize(296, grid.heightForWidth(296));
    grid.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (ShowcaseTemplateTile* tile : grid.tiles())
                if (!tile->hasPreview()) return false;
            return true;
        },
        120000));
    EXPECT_TRUE(
        grid.grab().save(QDir(test::outputDir("ui_showcase_style_tab")).filePath("templates_grid_rendered.png")));
    first->save(QDir(test::outputDir("ui_showcase_style_tab")).filePath("template_preview_hero_orbit.png"));
}

}  // namespace
}  // namespace vd
