#include "services/templates/studio_template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

TemplateImageRef picture(const std::string& location) {
    return TemplateImageRef{TemplateImageKind::asset, location, std::nullopt, std::nullopt};
}

TEST(StudioTemplate, SampleScreensLoseOnlyTheirTrailingGaps) {
    StudioTemplate studio;
    studio.id = "t";
    studio.sampleScreens = {picture("a"), std::nullopt, picture("b"), std::nullopt, std::nullopt};
    const Json written = studio.toJson();
    EXPECT_EQ(written["sampleScreens"].dump(),
              R"([{"kind":"asset","location":"a"},null,{"kind":"asset","location":"b"}])");
    studio.sampleScreens = {std::nullopt, std::nullopt};
    EXPECT_FALSE(studio.toJson().contains("sampleScreens"));
    EXPECT_EQ(studio.toJson().dump(),
              R"({"id":"t","name":"","tagline":"","tokens":)" + TemplateTokens{}.toJson().dump() +
                  R"(,"backgroundStyle":"solid","frames":[]})");
}

TEST(StudioTemplate, FreeLayersRoundToFiveDecimalsAndDefaultsStayUnwritten) {
    FreeLayerSpec free;
    free.layer = Json{{"type", "shape"}};
    free.rect = QRectF(QPointF(0.1234567, 0.5), QPointF(0.3333333, 0.75));
    free.aspect = 1.0 / 3;
    free.anchor = QPointF(-0.999999, 0.000004);
    EXPECT_EQ(free.toJson().dump(),
              R"({"layer":{"type":"shape"},"rect":[0.12346,0.5,0.20988,0.25],"aspect":0.33333,"anchor":[-1.0,0.0],)"
              R"("fit":"contain","band":"midground"})");

    AnnotationSpec note;
    note.rect = QRectF(0, 0, 0.5, 0.25);
    EXPECT_EQ(note.toJson().dump(), R"({"shape":"bubble","rect":[0.0,0.0,0.5,0.25]})");
    note.tail = QPointF(1, 1);
    note.ink = StudioTokenRole::accent;
    EXPECT_EQ(note.toJson().dump(),
              R"({"shape":"bubble","rect":[0.0,0.0,0.5,0.25],"ink":"accent","tail":[1.0,1.0]})");

    FrameSpec frame;
    EXPECT_FALSE(frame.toJson().contains("showText"));
    frame.showText = false;
    EXPECT_EQ(frame.toJson()["showText"], false);
    EXPECT_EQ(frame.toJson().begin().key(), "archetype");
    EXPECT_EQ(std::prev(frame.toJson().end()).key(), "bleedsIntoNext");
}

TEST(StudioTemplateCatalog, IsEmpty) {
    EXPECT_TRUE(StudioTemplateCatalog::all().empty());
    EXPECT_EQ(StudioTemplateCatalog::byId("any"), nullptr);
    EXPECT_EQ(StudioTemplateCatalog::byId(std::nullopt), nullptr);
    EXPECT_FALSE(StudioTemplateCatalog::isLocalTemplate("any"));
    EXPECT_FALSE(StudioTemplateCatalog::isLocalTemplate(std::nullopt));
    EXPECT_FALSE(localStudioTemplateJson("any").has_value()) << "a studio frame records no template";
}

}  // namespace
}  // namespace vd
