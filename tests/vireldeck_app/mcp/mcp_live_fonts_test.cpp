// Fonts and text wrap as an agent meets them: a project whose text uses a face this machine
// lacks brings the face along and draws with it, and a paragraph flows around a shape, both
// rendered in the Showcase through the MCP client.
#include "mcp_live_tools_fixture.h"

#include "engine/flatten/document_flatten.h"
#include "state/documents/document/editor_document_notifier.h"
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace vd::test {
namespace {

// Hides DejaVu Sans from fontconfig for the runs of this file's tests, before the toolkit first
// asks it for fonts: the embedded copy is then the only one.
bool hideDejaVuSans() {
    std::ifstream commandLine("/proc/self/cmdline", std::ios::binary);
    const std::string arguments{std::istreambuf_iterator<char>(commandLine), std::istreambuf_iterator<char>()};
    if (arguments.find("McpLiveFonts.") == std::string::npos) return false;
    const fs::path folder = fs::temp_directory_path() / ("vd_fonts_hidden_" + std::to_string(::getpid()));
    fs::create_directories(folder / "cache");
    std::ofstream(folder / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
           "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
           "<cachedir>" << (folder / "cache").string() << "</cachedir>\n"
           "<selectfont><rejectfont><pattern><patelt name=\"family\"><string>DejaVu Sans</string></patelt>"
           "</pattern></rejectfont></selectfont>\n</fontconfig>\n";
    return ::setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1) == 0;
}

const bool dejaVuHidden = hideDejaVuSans();

// Rewrites a saved project's first page: white, with the given layers, and with the font
// entries given as "family|face|path" arguments embedded under their hash names.
constexpr const char* kFontsRewrite = R"(
import hashlib, io, json, sys, zipfile
plain, out, layers = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
fonts = [a.split("|") for a in sys.argv[4:]]
outer = zipfile.ZipFile(plain)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = layers
page["isBackgroundTransparent"] = False
page["backgroundFill"] = {"type": "solid", "color": 0xFFFFFFFF}
entries = {}
rows = []
for family, face, path in fonts:
    data = open(path, "rb").read()
    sha = hashlib.sha256(data).hexdigest()[:12]
    entries["fonts/%s.ttf" % sha] = data
    rows.append({"family": family, "face": face, "file": "fonts/%s.ttf" % sha, "fsType": 0, "sha": sha})
if rows:
    manifest["embeddedFonts"] = rows
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    for name, data in entries.items():
        z.writestr(name, data)
with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
)";

Json fontTextLayer(const std::string& family, const std::string& content, const std::vector<double>& bounds,
               double size) {
    return Json{{"id", "words"},
                {"name", "words"},
                {"transform", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
                {"bounds", bounds},
                {"type", "text"},
                {"content", content},
                {"fontSize", size},
                {"fontFamily", family},
                {"fontWeight", 400},
                {"fillStyle", {{"type", "solid"}, {"color", 0xFF000000u}}},
                {"hasFixedWidth", true}};
}

class McpLiveFonts : public McpLiveTools {
  protected:
    QString rewritten(const std::string& name, const Json& layers, const QStringList& fonts = {}) {
        const std::string plain = root.string() + "/plain.vireldeck";
        if (!fs::exists(plain)) EXPECT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
        const QString out = QString::fromStdString(root.string() + "/" + name + ".vireldeck");
        QStringList arguments{QString::fromStdString(plain), out, QString::fromStdString(layers.dump())};
        arguments << fonts;
        test::runPython(kFontsRewrite, {}, arguments);
        return out;
    }

    std::vector<QImage> openAndRender(const QString& node, const std::vector<QString>& projects) {
        Json calls = Json::array();
        for (const QString& path : projects) {
            calls.push_back(call("open_project", Json{{"path", path.toStdString()}}));
            calls.push_back(call("set_showcase_timeline", stillTimeline()));
            calls.push_back(call("render_appicon_showcase", Json{{"timeMs", 0}}));
            // Opening grows older text boxes to their text; saved, the next open may go ahead.
            calls.push_back(call("save_project", Json::object()));
        }
        return renderedThroughClient(node, calls);
    }
};

// The text of a project that embeds DejaVu Sans, with that family hidden from this machine,
// draws in the embedded face: the toolkit then knows the family, and the Showcase frame differs
// from the same design opened without the face (drawn in a fallback).
TEST_F(McpLiveFonts, AnEmbeddedFaceDrawsTheTextOfAnOpenedProject) {
    if (clientNode().isEmpty()) GTEST_SKIP() << kClientMissing;
    const QString dejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFile::exists(dejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ASSERT_TRUE(dejaVuHidden) << "run this test alone, as ctest does, so that DejaVu Sans can be hidden";
    ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));

    const Json layers = Json::array({fontTextLayer("DejaVu Sans", "Wavy Jiggle", {40, 360, 944, 300}, 190)});
    const QString bare = rewritten("bare", layers);
    const QString embedded = rewritten("embedded", layers, {QStringLiteral("DejaVu Sans|400|") + dejaVu});
    const std::vector<QImage> frames = openAndRender(clientNode(), {bare, embedded});
    ASSERT_EQ(frames.size(), 2u);
    test::keepForLook(frames[0], "fonts_fallback");
    test::keepForLook(frames[1], "fonts_embedded");

    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family(), QStringLiteral("DejaVu Sans"));
    const int64_t apart = test::pixelsApart(frames[0], frames[1], 24);
    std::printf("embedded face against the fallback: %lld pixels apart\n", static_cast<long long>(apart));
    EXPECT_GT(apart, 500) << "the embedded face changes the drawn text";
}


Json wrapCircle(bool wraps) {
    Json shape{{"id", "disc"},
               {"name", "disc"},
               {"transform", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
               {"bounds", {312, 312, 400, 400}},
               {"type", "shape"},
               {"shapeType", "ellipse"},
               {"fillStyle", {{"type", "solid"}, {"color", 0xFFE0403Au}}}};
    if (wraps) shape["textWrap"] = Json{{"mode", "contour"}, {"offset", 16}};
    return shape;
}

// A paragraph over a circle that wraps in contour mode flows around it: the opened page holds
// the circle as its text's obstacle, the text grows to its wrapped lines, and the Showcase frame
// differs from the same page without the wrap.
TEST_F(McpLiveFonts, AParagraphFlowsAroundACircle) {
    if (clientNode().isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string words =
        "Text flows around the shapes that carry a wrap. Every line keeps its distance from the circle, "
        "on both sides where there is room, and the paragraph grows as the lines beside the circle get "
        "shorter. Text flows around the shapes that carry a wrap. Every line keeps its distance from the "
        "circle, on both sides where there is room.";
    Json paragraph = fontTextLayer("Cal Sans", words, {40, 40, 944, 100}, 44);
    paragraph["fillStyle"] = Json{{"type", "solid"}, {"color", 0xFF1B2A49u}};
    const QString plain = rewritten("unwrapped", Json::array({wrapCircle(false), paragraph}));
    const QString wrapped = rewritten("wrapped", Json::array({wrapCircle(true), paragraph}));
    const std::vector<QImage> frames = openAndRender(clientNode(), {plain, wrapped});
    ASSERT_EQ(frames.size(), 2u);
    test::keepForLook(frames[0], "wrap_unwrapped");
    test::keepForLook(frames[1], "wrap_wrapped");

    const EditorDocumentState page = container->read(editorDocumentProvider);
    ASSERT_EQ(page.layers.size(), 2u);
    const auto* text = dynamic_cast<const TextLayer*>(page.layers[1].get());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(page.layers[0]->textWrap(), nullptr) << "the circle keeps its wrap";
    ASSERT_EQ(text->fields().wrapObstacles.size(), 1u);
    EXPECT_GE(text->fields().wrapObstacles[0].polygons.at(0).size(), 300) << "the circle's outline, not its box";
    EXPECT_TRUE(text->takesWrapPath());
    const QImage flat = QCoro::waitFor(flattenLayers(page));
    test::keepForLook(flat, "wrap_page");
    // No text ink inside the circle: its middle stays the circle's colour.
    for (const QPoint probe : {QPoint(512, 512), QPoint(512, 360), QPoint(380, 512), QPoint(644, 512)})
        EXPECT_EQ(flat.pixelColor(probe).rgb() & 0xFFFFFF, 0xE0403Au) << probe.x() << "," << probe.y();
    const int64_t apart = test::pixelsApart(frames[0], frames[1], 24);
    std::printf("wrapped against unwrapped: %lld pixels apart\n", static_cast<long long>(apart));
    EXPECT_GT(apart, 300);
}

}  // namespace
}  // namespace vd::test
