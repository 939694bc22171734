// The app-icon looks as the real compositor paints them: every style family over three brand
// palettes in both tones, and the four starters, laid out as one contact sheet to look at.
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "engine/generators/noise/seeded_random.h"
#include "engine/flatten/document_flatten.h"
#include "services/templates/appicon_guard.h"
#include "services/templates/appicon_layer_builder.h"
#include "services/templates/appicon_random_document.h"
#include "services/templates/appicon_style_families.h"
#include "support/settle_task.h"
#include "support/test_paths.h"
#include "vireldeck_app/app/engine_installs.h"

#include <QPainter>

#include <set>

#include <gtest/gtest.h>

namespace vd {
namespace {

constexpr int kCell = 96;

QImage paintLook(const IconCandidate& look, const std::vector<LayerPtr>& glyphs) {
    EditorDocumentState document;
    document.canvasSize = QSizeF(1024, 1024);
    document.layers = appIconCandidateLayers(look, glyphs);
    FlattenOptions options;
    options.targetSize = QSizeF(kCell, kCell);
    return test::settle(flattenLayers(std::move(document), options));
}

// How many distinct colours, to tell a designed icon from a blank or flat one.
int colourCount(const QImage& image) {
    std::set<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); y += 2)
        for (int x = 0; x < rgb.width(); x += 2) colours.insert(rgb.pixel(x, y));
    return int(colours.size());
}

TEST(AppIconLooksSheet, EveryFamilyPaletteAndToneAndTheFourStartersPaint) {
    ProviderContainer container({preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>())});
    installEngine(container);
    const std::vector<BrandPalette> palettes{BrandPalette::normalize({}),
                                             BrandPalette::normalize({0xFFFF8A3Cu, 0xFFFF3D7Fu}),
                                             BrandPalette::normalize({0xFF12C2E9u, 0xFF2A6EF5u})};
    const auto& families = iconStyleFamilies();
    const std::vector<LayerPtr> dot = appIconTemplates()[2].build(QRectF(0, 0, 1024, 1024), appIconSafeZoneRect());
    QImage sheet(kCell * 6, kCell * int(families.size() + 1), QImage::Format_ARGB32);
    sheet.fill(0xFF808080u);
    QPainter painter(&sheet);
    for (size_t f = 0; f < families.size(); ++f) {
        for (size_t p = 0; p < palettes.size(); ++p) {
            for (int t = 0; t < 2; ++t) {
                SeededRandom random(int64_t(f * 7 + p * 3 + t + 1));
                const IconCandidateTone tone = t == 0 ? IconCandidateTone::light : IconCandidateTone::dark;
                const IconCandidateDraft draft = families[f].build(palettes[p], random, tone);
                const GuardResult guarded = guardCandidate(draft, families[f]);
                if (!guarded.draft) continue;
                const IconCandidate look = IconCandidate::fromDraft(*guarded.draft, families[f].id, families[f].label,
                                                                    families[f].label, guarded.inkContrast);
                std::vector<LayerPtr> glyphs;
                for (const LayerPtr& layer : dot) glyphs.push_back(inkedGlyph(layer, look.glyphInk));
                const QImage cell = paintLook(look, glyphs);
                EXPECT_GT(colourCount(cell), 1) << families[f].label;
                painter.drawImage(int(p * 2 + t) * kCell, int(f) * kCell, cell);
            }
        }
    }
    for (int64_t seed = 1; seed <= 4; ++seed) {
        RandomAppIcon icon = buildRandomAppIconDocument(seed * 1000);
        FlattenOptions options;
        options.targetSize = QSizeF(kCell, kCell);
        painter.drawImage(int(seed - 1) * kCell, int(families.size()) * kCell, test::settle(flattenLayers(icon.document, options)));
    }
    painter.end();
    ASSERT_TRUE(sheet.save(test::outputDir(QStringLiteral("vireldeck_app_app")) + QStringLiteral("/appicon_looks_sheet.png")));
}

}  // namespace
}  // namespace vd
