#include "services/fonts/sources/native_font_embedder.h"

#include "font_test_files.h"
#include "framework/logging/log_capture.h"
#include "layers/text/text_layer.h"
#include "services/fonts/sources/project_font_services.h"
#include "engine/project_archive/project_side_stores.h"
#include "services/project/service/archive_fonts.h"
#include "services/project/service/tessaryn_project_service.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

NativeFontFace hostFace(int64_t weight, bool italic, QString path = test::kDejaVuSans, int64_t index = 0) {
    return {path.toStdString(), index, weight, italic, "Face" + std::to_string(weight) + (italic ? "i" : "")};
}

HostFontFaces hostOf(std::vector<NativeFontFace> faces) {
    return [faces](std::string) -> Task<std::vector<NativeFontFace>> { co_return faces; };
}

RecordedFontBytes nothingRecorded() {
    return [](const std::string&, const std::string&) { return std::optional<std::string>(); };
}

// A face's mark in its fsType, clear of the two bits that forbid embedding.
uint16_t permissionsMark(int64_t weight, bool italic) {
    return uint16_t(weight / 100 * 4 + (italic ? 0x400 : 0));
}

TEST(NativeFontEmbedder, PicksTheNearestFaceOfTheWantedStyle) {
    struct Case {
        std::vector<NativeFontFace> faces;
        std::string key;
        int64_t weight;
        bool italic;
    };
    const Case cases[] = {
        {{hostFace(400, false), hostFace(700, false)}, "700i", 700, false},
        {{hostFace(400, false), hostFace(600, false), hostFace(500, true)}, "500", 600, false},
        {{hostFace(300, false), hostFace(400, false), hostFace(700, false)}, "bold", 400, false},
        {{hostFace(400, false), hostFace(400, true)}, "900i", 400, true},
    };
    for (const Case& c : cases) {
        // Each face file differs, so the chosen one shows in the bytes embedded.
        QTemporaryDir folder;
        std::vector<NativeFontFace> faces;
        for (NativeFontFace face : c.faces) {
            face.path = folder.filePath(QString::fromStdString(face.postScriptName)).toStdString();
            QFile file(QString::fromStdString(face.path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const std::string bytes = test::withFsType(test::fileBytes(test::kDejaVuSans), permissionsMark(face.weight, face.italic));
            file.write(bytes.data(), qsizetype(bytes.size()));
            faces.push_back(face);
        }
        NativeFontEmbedder embedder(hostOf(faces), nothingRecorded(), kEmbedFaceCap, kEmbedDocumentCap);
        const std::vector<EmbeddedFontFace> result =
            QCoro::waitFor(embedder.resolve({{"Sample", {c.key}}}));
        ASSERT_EQ(result.size(), 1u) << c.key;
        EXPECT_EQ(result[0].face, c.key);
        EXPECT_EQ(result[0].fsType, permissionsMark(c.weight, c.italic)) << c.key;
    }
}

TEST(NativeFontEmbedder, ReportsWhatItLeavesOut) {
    const std::string dejaVu = test::fileBytes(test::kDejaVuSans);
    if (dejaVu.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    QTemporaryDir folder;
    const QString restricted = folder.filePath("restricted.ttf");
    QFile file(restricted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string locked = test::withFsType(dejaVu, 0x2);
    file.write(locked.data(), qsizetype(locked.size()));
    file.close();

    const auto resolveWith = [&](std::vector<NativeFontFace> faces, int64_t faceCap, FontFaceUsage usage) {
        NativeFontEmbedder embedder(hostOf(std::move(faces)), nothingRecorded(), faceCap, kEmbedDocumentCap);
        std::vector<EmbeddedFontFace> result = QCoro::waitFor(embedder.resolve(std::move(usage)));
        return std::make_pair(result, embedder.skipped());
    };
    LogCapture log;
    auto [none, lockedReport] = resolveWith({hostFace(400, false, restricted)}, kEmbedFaceCap, {{"Locked", {"400"}}});
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(log.contains("Font embed: Locked 400 forbids embedding (fsType 0x2) - skipped"));
    EXPECT_EQ(lockedReport, (std::vector<SkippedFontFamily>{{"Locked", "restricted"}}));

    const int64_t size = int64_t(dejaVu.size());
    auto [exact, fits] = resolveWith({hostFace(400, false)}, size, {{"Exact", {"400", "700"}}});
    EXPECT_EQ(exact.size(), 2u) << "one file serves both faces at exactly the cap";
    EXPECT_TRUE(fits.empty());
    auto [over, tooLarge] = resolveWith({hostFace(400, false)}, size - 1, {{"Over", {"400"}}, {"Absent", {"400"}}});
    EXPECT_TRUE(over.empty());
    EXPECT_EQ(tooLarge, (std::vector<SkippedFontFamily>{{"Absent", "too large"}, {"Over", "too large"}}));
    auto [missing, notFound] = resolveWith({}, kEmbedFaceCap, {{"Nowhere", {"400"}}});
    EXPECT_EQ(notFound, (std::vector<SkippedFontFamily>{{"Nowhere", "file not found"}}));
}

// A save whose text uses DejaVu Sans, recorded as a system family, embeds its face: the archive
// lists it, its row names it, the entry's digest is its name and fc-query reads the family.
TEST(NativeFontEmbedder, ASaveEmbedsASystemFamilyOutsideToolsRead) {
    if (test::fileBytes(test::kDejaVuSans).empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    HostFontAccess host;
    host.faces = hostOf({hostFace(400, false)});
    ProjectFontServices fonts(std::move(host));
    EmptyUserLutSource luts;
    EmptyUserPatternStore patterns;
    EmptyCmykProfileStore profiles;
    const TessarynProjectService service({luts, patterns, profiles, &fonts});
    EditorDocumentState document;
    document.name = "Fonts";
    document.canvasSize = QSizeF(200, 100);
    LayerCommon common;
    common.id = "words";
    common.bounds = QRectF(0, 0, 200, 100);
    TextLayerFields fields;
    fields.content = QStringLiteral("Hello");
    fields.fontFamily = "DejaVu Sans";
    document.layers = {std::make_shared<TextLayer>(common, fields)};
    const std::string bytes = QCoro::waitFor(service.saveToBytes(document));

    QTemporaryDir folder;
    const QString archive = folder.filePath("fonts.tessaryn");
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qsizetype(bytes.size()));
    file.close();
    const QString listing = test::toolOutput("unzip", {"-l", archive});
    const QString deps = test::toolOutput("sh", {"-c", "unzip -p \"$0\" manifest.json | jq -c .fontDeps", archive});
    const QString rows = test::toolOutput("sh", {"-c", "unzip -p \"$0\" manifest.json | jq -c .embeddedFonts", archive});
    EXPECT_EQ(deps.trimmed().toStdString(), R"([{"family":"DejaVu Sans","source":"system"}])");
    const nlohmann::json embedded = nlohmann::json::parse(rows.toStdString());
    ASSERT_EQ(embedded.size(), 1u) << rows.toStdString();
    const std::string sha = embedded[0]["sha"];
    EXPECT_EQ(embedded[0], (nlohmann::json{{"family", "DejaVu Sans"}, {"face", "400"}, {"file", "fonts/" + sha + ".ttf"},
                                           {"fsType", 0}, {"sha", sha}}));
    EXPECT_TRUE(listing.contains(QString::fromStdString("fonts/" + sha + ".ttf"))) << listing.toStdString();
    const QString digest = test::toolOutput(
        "sh", {"-c", "unzip -p \"$0\" \"$1\" | sha256sum | cut -c1-12", archive, QString::fromStdString("fonts/" + sha + ".ttf")});
    EXPECT_EQ(digest.trimmed().toStdString(), sha);
    const QString face = folder.filePath("face.ttf");
    test::toolOutput("sh", {"-c", "unzip -p \"$0\" \"$1\" > \"$2\"", archive, QString::fromStdString("fonts/" + sha + ".ttf"), face});
    EXPECT_EQ(test::toolOutput("fc-query", {"--format", "%{family[0]}", face}).toStdString(), "DejaVu Sans");
}

}  // namespace
}  // namespace vd
