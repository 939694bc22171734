#include "services/studio_localize/locale_swap.h"

#include "layers/group/group_layer.h"
#include "layers/text/text_layer.h"
#include "services/studio/document_studio_localization.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

std::shared_ptr<const TextLayer> textLayer(const std::string& id, const char* content, double x = 0) {
    LayerCommon common;
    common.id = id;
    common.name = id;
    common.bounds = QRectF(0, 0, 200, 40);
    common.transform[3][0] = x;
    TextLayerFields fields;
    fields.content = QString::fromUtf8(content);
    fields.fontSize = 24;
    fields.fontFamily = "Inter";
    fields.runs = {TextStyleRun{.s = 0, .e = 2, .fontSize = 30.0}};
    return std::make_shared<const TextLayer>(common, fields);
}

LocaleLayerOverride contentOnly(const char* content, std::optional<std::string> sourceHash = std::nullopt) {
    LocaleLayerOverride override;
    override.content = content;
    override.sourceHash = std::move(sourceHash);
    if (override.sourceHash) override.appliedHash = "a1";
    return override;
}

const LocaleOverrides* localeMap(const StudioLocalization& localization, const std::string& locale) {
    for (const auto& [name, overrides] : localization.overrides())
        if (name == locale) return &overrides;
    return nullptr;
}

std::vector<std::string> idsOf(const LocaleOverrides& overrides) {
    std::vector<std::string> ids;
    for (const auto& entry : overrides) ids.push_back(entry.first);
    return ids;
}

std::string contentOf(const LayerPtr& layer) {
    return std::dynamic_pointer_cast<const TextLayer>(layer)->fields().content.toStdString();
}

// en is the base; de translates t1 (with bookkeeping) and names a layer that is gone; fr
// translates t3 inside the group.
class LocaleSwapTest : public testing::Test {
  protected:
    LocaleSwapTest() {
        LayerCommon groupCommon;
        groupCommon.id = "g";
        group = std::make_shared<const GroupLayer>(groupCommon, std::vector<LayerPtr>{t3});
        OrderedEntries<LocaleOverrides> overrides{
            {"de", {{"t1", contentOnly("Hallo", "s1")}, {"gone", contentOnly("Weg")}}},
            {"fr", {{"t3", contentOnly("Dedans")}, {"gone", contentOnly("Parti")}}},
        };
        document.layers = {t1, t2, group};
        document.localization = std::make_shared<DocumentStudioLocalization>(
            StudioLocalization("en", "en", {"en", "de", "fr"}, std::move(overrides)));
    }

    static EditorDocumentState applied(const EditorDocumentState& document, const LocaleSwap& swap) {
        EditorDocumentState next = document;
        next.layers = swap.layers;
        next.localization = std::make_shared<DocumentStudioLocalization>(swap.localization);
        return next;
    }

    std::shared_ptr<const TextLayer> t1 = textLayer("t1", "Hello", 10);
    std::shared_ptr<const TextLayer> t2 = textLayer("t2", "World");
    std::shared_ptr<const TextLayer> t3 = textLayer("t3", "Inside");
    LayerPtr group;
    EditorDocumentState document;
};

TEST_F(LocaleSwapTest, SwappingToTheActiveLocaleChangesNothing) {
    const LocaleSwap swap = swapToLocale(document, "en");
    EXPECT_EQ(swap.layers, document.layers);
    EXPECT_EQ(swap.localization, *studioLocalizationOf(document));
    EXPECT_THROW(swapToLocale(EditorDocumentState{}, "de"), std::invalid_argument);
}

TEST_F(LocaleSwapTest, EnglishToGermanAndBack) {
    const LocaleSwap toGerman = swapToLocale(document, "de");
    EXPECT_EQ(toGerman.localization.activeLocale(), "de");
    const auto shown = std::dynamic_pointer_cast<const TextLayer>(toGerman.layers[0]);
    EXPECT_EQ(shown->fields().content, QStringLiteral("Hallo"));
    EXPECT_TRUE(shown->fields().runs.empty());
    EXPECT_EQ(shown->common().transform, t1->common().transform);
    EXPECT_EQ(toGerman.layers[1], document.layers[1]);
    EXPECT_EQ(toGerman.layers[2], document.layers[2]);
    // en holds a full snapshot of every text layer, de only its bookkeeping, fr what still exists.
    const LocaleOverrides& english = *localeMap(toGerman.localization, "en");
    EXPECT_EQ(idsOf(english), (std::vector<std::string>{"t1", "t2", "t3"}));
    EXPECT_EQ(english[0].second.content, "Hello");
    EXPECT_EQ(english[0].second.runs, t1->fields().runs);
    EXPECT_EQ(english[0].second.fontWeight, 400);
    EXPECT_EQ(english[0].second.bounds, (LocaleLayerBounds{0, 0, 200, 40}));
    EXPECT_EQ(english[0].second.transform, t1->common().transform);
    const LocaleOverrides& german = *localeMap(toGerman.localization, "de");
    ASSERT_EQ(idsOf(german), std::vector<std::string>{"t1"});
    EXPECT_EQ(german[0].second.sourceHash, "s1");
    EXPECT_FALSE(german[0].second.content);
    EXPECT_EQ(idsOf(*localeMap(toGerman.localization, "fr")), std::vector<std::string>{"t3"});

    const LocaleSwap back = swapToLocale(applied(document, toGerman), "en");
    EXPECT_EQ(back.localization.activeLocale(), "en");
    const auto restored = std::dynamic_pointer_cast<const TextLayer>(back.layers[0]);
    EXPECT_EQ(restored->fields().content, QStringLiteral("Hello"));
    EXPECT_EQ(restored->fields().runs, t1->fields().runs);
    const LocaleOverrides& germanAgain = *localeMap(back.localization, "de");
    ASSERT_EQ(idsOf(germanAgain), (std::vector<std::string>{"t1", "t2", "t3"}));
    const LocaleLayerOverride& difference = germanAgain[0].second;
    EXPECT_EQ(difference.content, "Hallo");
    EXPECT_EQ(difference.runs, TextStyleRuns{});
    EXPECT_FALSE(difference.fontSize || difference.fontFamily || difference.fontWeight || difference.bounds ||
                 difference.transform);
    EXPECT_EQ(difference.sourceHash, "s1");
    EXPECT_EQ(difference.appliedHash, "a1");
    EXPECT_EQ(germanAgain[1].second, LocaleLayerOverride{});
    EXPECT_TRUE(localeMap(back.localization, "en")->empty());
}

TEST_F(LocaleSwapTest, ATextLayerInsideAGroupIsReplacedThroughACopyOfTheGroup) {
    const LocaleSwap toFrench = swapToLocale(document, "fr");
    EXPECT_EQ(toFrench.layers[0], document.layers[0]);
    EXPECT_EQ(toFrench.layers[1], document.layers[1]);
    ASSERT_NE(toFrench.layers[2], group);
    const auto copied = std::dynamic_pointer_cast<const GroupLayer>(toFrench.layers[2]);
    ASSERT_TRUE(copied);
    EXPECT_EQ(contentOf(copied->children()[0]), "Dedans");
    EXPECT_EQ(contentOf(std::static_pointer_cast<const GroupLayer>(group)->children()[0]), "Inside");
    // de is neither base, active nor target: it loses the layer that is gone.
    EXPECT_EQ(idsOf(*localeMap(toFrench.localization, "de")), std::vector<std::string>{"t1"});
}

TEST_F(LocaleSwapTest, OtherLocaleLayersListEachOtherLocaleInTurn) {
    std::vector<std::string> seen;
    for (const auto& layer : otherLocaleLayers(document)) seen.push_back(layer->id() + "=" + contentOf(layer));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"t1=Hallo", "t2=World", "t3=Inside", "t1=Hello", "t2=World", "t3=Dedans"}));
    EditorDocumentState single = document;
    single.localization = std::make_shared<DocumentStudioLocalization>(StudioLocalization("en", "en", {"en"}));
    EXPECT_TRUE(otherLocaleLayers(single).empty());
    EXPECT_TRUE(otherLocaleLayers(EditorDocumentState{}).empty());
}

TEST_F(LocaleSwapTest, ApplyingAnOverrideThatChangesNothingKeepsTheLayer) {
    LocaleLayerOverride same;
    same.content = "Hello";
    same.fontSize = 24;
    EXPECT_EQ(applyTextOverride(t1, same), t1);
    EXPECT_EQ(applyTextOverride(t1, LocaleLayerOverride{}), t1);
    LocaleLayerOverride moved;
    moved.bounds = LocaleLayerBounds{1, 2, 3, 4};
    moved.fontWeight = 700;
    const auto changed = applyTextOverride(t1, moved);
    EXPECT_EQ(changed->common().bounds, QRectF(1, 2, 3, 4));
    EXPECT_EQ(changed->fields().fontWeight, QFont::Bold);
    EXPECT_EQ(changed->fields().runs, t1->fields().runs);
}

}  // namespace
}  // namespace vd
