// Fonts as the real program meets them over its MCP endpoint: a family used only by another
// locale's text is recorded and embedded when the project is saved (fc-scan reads the embedded
// face), and a family installed into the application draws the icon's text in its own face.
#include "support/python_runner.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::VireldeckProgram;

constexpr int kFontsCallCapMs = 120000;
constexpr int kFontsRenderCapMs = 600000;
const QString kFontsSerifBold = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");

// Replaces the design of a saved project: its background group stays, and one large text layer
// takes the place of the rest. `localization` is added to the document when it is not null.
const char* const kFontsRedesign = R"(
import io, json, sys, zipfile
source, target, family, localization = sys.argv[1], sys.argv[2], sys.argv[3], json.loads(sys.argv[4])
outer = zipfile.ZipFile(source)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
word = {"id": "word", "name": "Word", "type": "text", "content": "A", "fontFamily": family, "fontSize": 560.0,
        "fontWeight": 700, "fillStyle": {"type": "solid", "color": 4294967295}, "textAlign": 2,
        "hasFixedWidth": True, "bounds": [0.0, 0.0, 1024.0, 700.0],
        "transform": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 180, 0, 1]}
manifest["layers"] = manifest["layers"][:1] + [word]
if localization is not None:
    manifest["localization"] = localization
project = io.BytesIO()
with zipfile.ZipFile(project, "w") as out:
    for name in inner.namelist():
        out.writestr(name, json.dumps(manifest) if name == "manifest.json" else inner.read(name))
with zipfile.ZipFile(target, "w") as out:
    for name in outer.namelist():
        out.writestr(name, project.getvalue() if name == "project.tessaryn" else outer.read(name))
)";

// The manifest of a saved project's design, and its embedded font files written to `folder`.
const char* const kFontsReadSaved = R"(
import io, json, os, sys, zipfile
inner = zipfile.ZipFile(io.BytesIO(zipfile.ZipFile(sys.argv[1]).read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
for face in manifest.get("embeddedFonts", []):
    open(os.path.join(sys.argv[2], os.path.basename(face["file"])), "wb").write(inner.read(face["file"]))
print(json.dumps({"fontDeps": manifest.get("fontDeps", []), "embeddedFonts": manifest.get("embeddedFonts", [])}))
)";

class FontsRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
    }

    static QJsonObject call(VireldeckProgram& program, const QString& tool, const QJsonObject& arguments,
                            int capMs = kFontsCallCapMs) {
        const QJsonObject answer = program.callTool(tool, arguments, capMs);
        EXPECT_FALSE(answer.isEmpty() || answer.value(QStringLiteral("isError")).toBool())
            << tool.toStdString() << ": " << QJsonDocument(answer).toJson().toStdString();
        return answer;
    }

    // Saves the program's new project and writes a redesigned copy of it to `target`.
    static void redesign(VireldeckProgram& program, const QString& target, const std::string& family,
                         const nlohmann::json& localization) {
        const QString base = program.home() + QStringLiteral("/base.vireldeck");
        call(program, QStringLiteral("save_project"), {{QStringLiteral("path"), base}});
        vd::test::runPython(kFontsRedesign, {}, {base, target, QString::fromStdString(family),
                                            QString::fromStdString(localization.dump())});
    }

    static QImage rendered(VireldeckProgram& program) {
        const QJsonObject answer = call(program, QStringLiteral("render_appicon_showcase"),
                                        {{QStringLiteral("format"), QStringLiteral("png")}}, kFontsRenderCapMs);
        QImage picture;
        for (const QJsonValue& part : answer.value(QStringLiteral("content")).toArray())
            if (part.toObject().value(QStringLiteral("type")) == QStringLiteral("image"))
                picture.loadFromData(
                    QByteArray::fromBase64(part.toObject().value(QStringLiteral("data")).toString().toLatin1()));
        return picture.convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(FontsRoad, AFamilyOnlyAnotherLocaleUsesIsRecordedAndEmbedded) {
    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    const QString localized = program.home() + QStringLiteral("/localized.vireldeck");
    const nlohmann::json german = {{"content", "Ä"}, {"fontFamily", "DejaVu Serif"}};
    redesign(program, localized, "DejaVu Sans",
             {{"baseLocale", "en"}, {"activeLocale", "en"}, {"locales", {"en", "de"}},
              {"overrides", {{"de", {{"word", german}}}}}});
    call(program, QStringLiteral("open_project"), {{QStringLiteral("path"), localized}});
    const QString saved = program.home() + QStringLiteral("/saved.vireldeck");
    call(program, QStringLiteral("save_project"), {{QStringLiteral("path"), saved}});

    const QString faces = program.home() + QStringLiteral("/faces");
    ASSERT_TRUE(QDir().mkpath(faces));
    const nlohmann::json fonts = nlohmann::json::parse(vd::test::runPython(kFontsReadSaved, {}, {saved, faces}));
    const auto recorded = [&fonts](const std::string& family) {
        for (const auto& dependency : fonts["fontDeps"])
            if (dependency["family"] == family) return true;
        return false;
    };
    EXPECT_TRUE(recorded("DejaVu Sans")) << fonts.dump();
    EXPECT_TRUE(recorded("DejaVu Serif")) << "the German text's family: " << fonts.dump();
    QString serifFile;
    for (const auto& face : fonts["embeddedFonts"])
        if (face["family"] == "DejaVu Serif")
            serifFile = faces + QLatin1Char('/') + QFileInfo(QString::fromStdString(face["file"])).fileName();
    ASSERT_FALSE(serifFile.isEmpty()) << fonts.dump();
    QProcess scan;
    scan.start(QStringLiteral("fc-scan"), {QStringLiteral("--format"), QStringLiteral("%{family[0]}"), serifFile});
    ASSERT_TRUE(scan.waitForFinished(60000));
    EXPECT_EQ(scan.readAllStandardOutput().trimmed(), QByteArray("DejaVu Serif"));
}

// The same design rendered by a program with the family installed and by one without it: the
// frames differ only where the icon's letter is, drawn in the installed serif face.
TEST_F(FontsRoad, AnInstalledFamilyDrawsTheIconsText) {
    QImage frames[2];
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "not installed");
        VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
        const QString fonts = program.home() + QStringLiteral("/.local/share/Vireldeck/Vireldeck/fonts");
        if (installed) {
            ASSERT_TRUE(QDir().mkpath(fonts + QStringLiteral("/files")));
            ASSERT_TRUE(QFile::copy(kFontsSerifBold, fonts + QStringLiteral("/files/studio-serif-700.ttf")));
            QFile index(fonts + QStringLiteral("/installed.json"));
            ASSERT_TRUE(index.open(QIODevice::WriteOnly));
            index.write(R"([{"id":"studio-serif","family":"Studio Test Serif","provider":"local",)"
                        R"("faces":[{"key":"700","fileName":"studio-serif-700.ttf"}],)"
                        R"("installedAt":"2026-01-01T00:00:00.000Z"}])");
        }
        program.start();
        ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
        call(program, QStringLiteral("new_project"), {{QStringLiteral("seed"), 7}});
        const QString design = program.home() + QStringLiteral("/design.vireldeck");
        redesign(program, design, "Studio Test Serif", nullptr);
        call(program, QStringLiteral("open_project"), {{QStringLiteral("path"), design}});
        frames[installed] = rendered(program);
        ASSERT_FALSE(frames[installed].isNull());
        frames[installed].save(vd::test::outputDir(QStringLiteral("e2e")) +
                               (installed ? QStringLiteral("/installed_font_icon.png")
                                          : QStringLiteral("/missing_font_icon.png")));
        EXPECT_FALSE(program.log().contains("InstalledFontRegistry:")) << program.log().toStdString();
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    QRect changed;
    for (int y = 0; y < frames[0].height(); ++y)
        for (int x = 0; x < frames[0].width(); ++x) {
            const QRgb a = frames[0].pixel(x, y);
            const QRgb b = frames[1].pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96)
                changed |= QRect(x, y, 1, 1);
        }
    EXPECT_FALSE(changed.isEmpty()) << "the letter looks the same in both faces";
    EXPECT_LT(changed.width(), frames[0].width() / 8) << "only the icon's letter differs";
    EXPECT_LT(changed.height(), frames[0].height() / 6) << "only the icon's letter differs";
}

}  // namespace
