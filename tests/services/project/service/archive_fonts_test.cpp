#include "services/project/service/archive_fonts.h"
#include "services/project/service/stored_template_meta.h"
#include "services/project/service/tessaryn_project_service.h"

#include "layers/image/image_layer.h"
#include "layers/text/text_layer.h"
#include "services/studio/document_studio_localization.h"
#include "support/python_runner.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace vd {
namespace {

// Font services of a test: fixed dependencies and faces, and a record of what was registered.
struct RecordingFontServices : ArchiveFontServices {
    Json dependencies = Json::parse(R"([{"family":"Inter","source":"system"}])");
    std::vector<EmbeddedFontFace> toEmbed;
    bool embedderFails = false;
    std::vector<EmbeddedFontFace> registered;
    std::vector<bool> localAnswers;  // for "Inter", "Bundled Sans", "Nowhere"
    int systemQuestions = 0;

    Json collectDependencies(const std::vector<LayerPtr>&, const std::optional<std::string>&) const override {
        return dependencies;
    }
    Task<std::vector<EmbeddedFontFace>> facesToEmbed(std::vector<LayerPtr>, std::optional<std::string>,
                                                     Json) const override {
        if (embedderFails) throw std::runtime_error("no font files");
        co_return toEmbed;
    }
    Json parseDependencies(const Json& stored) const override { return stored; }
    bool isBundledFamily(const std::string& family) const override { return family == "Bundled Sans"; }
    std::vector<std::string> installedFamilies() const override { return {"Catalog Serif"}; }
    Task<std::vector<std::string>> systemFamilies() const override {
        ++const_cast<RecordingFontServices*>(this)->systemQuestions;
        co_return std::vector<std::string>{"INTER"};
    }
    Task<void> registerFaces(std::vector<EmbeddedFontFace> faces,
                             std::function<bool(const std::string&)> isLocal) override {
        registered = std::move(faces);
        localAnswers = {isLocal("Inter"), isLocal("Bundled Sans"), isLocal("Nowhere")};
        co_return;
    }
};

EditorDocumentState fontsDocument() {
    EditorDocumentState doc;
    doc.name = "Fonts";
    doc.canvasSize = QSizeF(100, 100);
    LayerCommon common;
    common.id = "hero";
    common.name = "Hero";
    common.bounds = QRectF(0, 0, 10, 10);
    ImageLayerFields fields;
    fields.sourceWidth = 1;
    fields.sourceHeight = 1;
    fields.fileName = "a.png";
    doc.layers = {std::make_shared<ImageLayer>(common, QByteArray("not a picture"), fields)};
    return doc;
}

EmbeddedFontFace face(std::string family, std::string name, std::string bytes, int64_t fsType = 0) {
    return {std::move(family), std::move(name), std::move(bytes), fsType, ""};
}

// The font families of the text layers each step of the font plan is handed.
struct FamilyRecordingFonts : RecordingFontServices {
    mutable std::vector<std::string> collected;
    mutable std::vector<std::string> embedded;

    static std::vector<std::string> familiesOf(const std::vector<LayerPtr>& layers) {
        std::vector<std::string> families;
        for (const LayerPtr& layer : layers)
            if (const auto* text = dynamic_cast<const TextLayer*>(layer.get()))
                families.push_back(text->fields().fontFamily);
        return families;
    }
    Json collectDependencies(const std::vector<LayerPtr>& layers, const std::optional<std::string>&) const override {
        collected = familiesOf(layers);
        return dependencies;
    }
    Task<std::vector<EmbeddedFontFace>> facesToEmbed(std::vector<LayerPtr> layers, std::optional<std::string>,
                                                     Json) const override {
        embedded = familiesOf(layers);
        co_return std::vector<EmbeddedFontFace>{};
    }
};

std::shared_ptr<const TextLayer> headline(const std::string& family) {
    LayerCommon common;
    common.id = "headline";
    common.name = "Headline";
    common.bounds = QRectF(0, 0, 80, 20);
    TextLayerFields fields;
    fields.content = "Hello";
    fields.fontFamily = family;
    return std::make_shared<const TextLayer>(common, fields);
}

struct FontEntries {
    nlohmann::json names;
    nlohmann::json manifest;
};

// The entry names and manifest as Python's zipfile reads them.
FontEntries inspectFonts(const std::string& bytes) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("f.tessaryn").toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    const nlohmann::json seen = nlohmann::json::parse(test::runPython(R"(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({"names": z.namelist(), "manifest": json.loads(z.read("manifest.json"))}))
)",
                                                                      {}, {QString::fromStdString(path)}));
    return {seen["names"], seen["manifest"]};
}

std::string zipOf(const nlohmann::json& manifest, const nlohmann::json& extraEntries) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("m.tessaryn").toStdString();
    test::runPython(R"(
import json, sys, zipfile
data = json.loads(sys.stdin.read())
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("manifest.json", json.dumps(data["manifest"]))
    for name, text in data["entries"].items():
        z.writestr(name, text)
)",
                    nlohmann::json{{"manifest", manifest}, {"entries", extraEntries}}.dump(),
                    {QString::fromStdString(path)});
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ArchiveFonts, FacesThatMayBeEmbeddedTravelOnceAndAreRegisteredOnOpen) {
    RecordingFontServices fonts;
    fonts.toEmbed = {face("Inter", "400", "regular-bytes"), face("Inter", "700", "regular-bytes"),
                     face("Locked", "400", "locked-bytes", 0x0002), face("Bitmap", "400", "bitmap-bytes", 0x0200),
                     face("Empty", "400", "")};
    EmptyUserLutSource luts;
    EmptyUserPatternStore patterns;
    EmptyCmykProfileStore profiles;
    const TessarynProjectService service({luts, patterns, profiles, &fonts});
    const std::string bytes = QCoro::waitFor(service.saveToBytes(fontsDocument()));

    const FontEntries seen = inspectFonts(bytes);
    const std::string sha = fontSha12("regular-bytes");
    ASSERT_EQ(sha.size(), 12u);
    int fontEntries = 0;
    for (const auto& name : seen.names) fontEntries += name.get<std::string>().starts_with("fonts/") ? 1 : 0;
    EXPECT_EQ(fontEntries, 1) << seen.names.dump();
    EXPECT_EQ(seen.manifest["fontDeps"], nlohmann::json::parse(R"([{"family":"Inter","source":"system"}])"));
    const nlohmann::json rows = seen.manifest["embeddedFonts"];
    ASSERT_EQ(rows.size(), 2u) << "forbidden and empty faces are left out";
    EXPECT_EQ(
        rows[0],
        (nlohmann::json{
            {"family", "Inter"}, {"face", "400"}, {"file", "fonts/" + sha + ".ttf"}, {"fsType", 0}, {"sha", sha}}));
    EXPECT_EQ(rows[1]["file"], rows[0]["file"]);

    const ArchiveLoadResult loaded = QCoro::waitFor(service.loadFromBytes(bytes));
    EXPECT_EQ(loaded.fontDeps, fonts.dependencies);
    ASSERT_EQ(fonts.registered.size(), 2u);
    EXPECT_EQ(fonts.registered[1].bytes, "regular-bytes");
    EXPECT_EQ(fonts.registered[1].face, "700");
    EXPECT_EQ(fonts.localAnswers, (std::vector<bool>{true, true, false})) << "Inter is a system family here";
    EXPECT_EQ(fonts.systemQuestions, 1);

    fonts.registered.clear();
    ArchiveLoadOptions withoutFonts;
    withoutFonts.acceptEmbeddedFonts = false;
    (void)QCoro::waitFor(service.loadFromBytes(bytes, withoutFonts));
    EXPECT_TRUE(fonts.registered.empty());
}

TEST(ArchiveFonts, StoredRowsAreCheckedBeforeTheirFacesAreRegistered) {
    const std::string good = "good-face";
    const std::string sha = fontSha12(good);
    const std::string other = fontSha12("something else");
    nlohmann::json rows = {
        {{"family", "Good"}, {"face", "400"}, {"file", "fonts/" + sha + ".ttf"}, {"fsType", 8}, {"sha", sha}},
        {{"family", "Again"}, {"face", "700"}, {"file", "fonts/" + sha + ".ttf"}, {"fsType", 0}, {"sha", sha}},
        {{"family", "Renamed"}, {"face", "400"}, {"file", "fonts/x.ttf"}, {"fsType", 0}, {"sha", sha}},
        {{"family", ""}, {"face", "400"}, {"file", "fonts/" + sha + ".ttf"}, {"fsType", 0}, {"sha", sha}},
        {{"family", "Locked"}, {"face", "400"}, {"file", "fonts/" + sha + ".ttf"}, {"fsType", 0x200}, {"sha", sha}},
        {{"family", "Absent"},
         {"face", "400"},
         {"file", "fonts/000000000000.ttf"},
         {"fsType", 0},
         {"sha", "000000000000"}},
        {{"family", "Tampered"}, {"face", "400"}, {"file", "fonts/" + other + ".ttf"}, {"fsType", 0}, {"sha", other}},
        "not a row",
    };
    // Rows past the few a file serves are not staged: each would be another copy of the file.
    for (int extra = 0; extra < 6; ++extra)
        rows.push_back({{"family", "Alias" + std::to_string(extra)},
                        {"face", "400"},
                        {"file", "fonts/" + sha + ".ttf"},
                        {"fsType", 0},
                        {"sha", sha}});
    const nlohmann::json manifest = {{"version", 4},
                                     {"canvasWidth", 10},
                                     {"canvasHeight", 10},
                                     {"layers", nlohmann::json::array()},
                                     {"backgroundFill", {{"type", "solid"}, {"color", 4294967295u}}},
                                     {"embeddedFonts", rows}};
    const nlohmann::json entries = {{"fonts/" + sha + ".ttf", good}, {"fonts/" + other + ".ttf", "changed bytes"}};

    RecordingFontServices fonts;
    EmptyUserLutSource luts;
    EmptyUserPatternStore patterns;
    EmptyCmykProfileStore profiles;
    const TessarynProjectService service({luts, patterns, profiles, &fonts});
    (void)QCoro::waitFor(service.loadFromBytes(zipOf(manifest, entries)));
    std::vector<std::string> families;
    for (const EmbeddedFontFace& staged : fonts.registered) families.push_back(staged.family);
    EXPECT_EQ(families, (std::vector<std::string>{"Good", "Again", "Alias0", "Alias1"}));
    EXPECT_EQ(fonts.registered[0].fsType, 8);
}

TEST(ArchiveFonts, AFailingEmbedderSavesWithoutFonts) {
    RecordingFontServices fonts;
    fonts.embedderFails = true;
    EmptyUserLutSource luts;
    EmptyUserPatternStore patterns;
    EmptyCmykProfileStore profiles;
    const TessarynProjectService service({luts, patterns, profiles, &fonts});
    const FontEntries seen = inspectFonts(QCoro::waitFor(service.saveToBytes(fontsDocument())));
    EXPECT_FALSE(seen.manifest.contains("embeddedFonts"));
    EXPECT_TRUE(seen.manifest.contains("fontDeps"));
}

// A family that only another locale's text uses is still recorded and embedded, on one page and
// on several; a document in one language plans its shown text only.
TEST(ArchiveFonts, TextOfEveryLocaleIsPlanned) {
    EditorDocumentState document = fontsDocument();
    document.layers.push_back(headline("Inter"));
    LocaleLayerOverride german;
    german.content = "Hallo";
    german.fontFamily = "Only German Serif";
    document.localization = std::make_shared<DocumentStudioLocalization>(
        StudioLocalization("en", "en", {"en", "de", "fr", "de"}, {{"de", {{"headline", german}}}}));
    EmptyUserLutSource luts;
    EmptyUserPatternStore patterns;
    EmptyCmykProfileStore profiles;
    FamilyRecordingFonts fonts;
    const TessarynProjectService service({luts, patterns, profiles, &fonts});
    const std::vector<std::string> everyLocale{"Inter", "Only German Serif", "Inter"};  // shown, de, fr

    QCoro::waitFor(service.saveToBytes(document));
    EXPECT_EQ(fonts.collected, everyLocale);
    EXPECT_EQ(fonts.embedded, everyLocale);

    ArchiveSaveOptions pages;
    for (const char* id : {"p1", "p2"}) pages.pages.push_back(ArchivePage{.id = id, .name = id, .document = document});
    QCoro::waitFor(service.saveToBytes(document, pages));
    EXPECT_EQ(fonts.collected.size(), 2 * everyLocale.size());

    document.localization = std::make_shared<DocumentStudioLocalization>(StudioLocalization("en", "en", {"en"}));
    QCoro::waitFor(service.saveToBytes(document));
    EXPECT_EQ(fonts.embedded, std::vector<std::string>{"Inter"});
}

TEST(ArchiveTemplateMeta, TheTemplateObjectSurvivesOpeningAndSavingWithItsRolesOnTheNewIds) {
    EditorDocumentState doc = fontsDocument();
    doc.templateMeta = std::make_shared<StoredTemplateMeta>(
        Json::parse(R"({"templateId":"poster","tokens":{"accent":4285356031},"roles":{"hero":"headline"}})"));
    const std::string bytes = QCoro::waitFor(TessarynProjectService().saveToBytes(doc));
    const FontEntries seen = inspectFonts(bytes);
    EXPECT_EQ(seen.manifest["template"]["templateId"], "poster");

    const ArchiveLoadResult loaded = QCoro::waitFor(TessarynProjectService().loadFromBytes(bytes));
    ASSERT_TRUE(loaded.document.templateMeta);
    const Json stored = loaded.document.templateMeta->toJson();
    const std::string newId = loaded.document.layers.at(0)->id();
    EXPECT_NE(newId, "hero");
    EXPECT_EQ(stored["roles"], Json({{newId, "headline"}}));
    EXPECT_EQ(stored["tokens"], Json::parse(R"({"accent":4285356031})"));

    const FontEntries again = inspectFonts(QCoro::waitFor(TessarynProjectService().saveToBytes(loaded.document)));
    EXPECT_EQ(again.manifest["template"]["roles"][newId], "headline");
}

}  // namespace
}  // namespace vd
