// User patterns through the MCP client: a project whose AppIcon shape carries a user pattern
// brings the pattern from its archive into the process's store, keeps it when saved, and the
// pattern's texture repeats as a seamless tile.
#include "mcp_live_tools_fixture.h"

#include "engine/image/textures/material_texture_cache.h"
#include "engine/image/textures/seamless_pattern_cache.h"
#include "engine/patterns/user_pattern_store.h"

namespace vd::test {
namespace {

// Kept at namespace scope because qInstallMessageHandler takes a plain function pointer, so the
// handler cannot capture a local list. The test empties it before installing the handler.
std::vector<std::string> g_warnings;

// The message type is ignored, so debug output lands in the list as well as warnings. Nothing is
// passed on to the previous handler, so Qt messages are not printed while this one is installed.
void keepWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_warnings.push_back(text.toStdString());
}

// With VD_KEEP_RENDER set, the tile repeated three times each way is kept there to be looked at.
void keepTiled(const QImage& tile) {
    const QString folder = qEnvironmentVariable("VD_KEEP_RENDER");
    if (folder.isEmpty()) return;
    QImage tiled(tile.width() * 3, tile.height() * 3, QImage::Format_RGBA8888);
    QPainter painter(&tiled);
    // A texture brush repeats from the painter's origin, so a 64 by 64 tile gives nine copies on
    // 192 by 192, and a bad seam would show as lines at 64 and 128.
    painter.fillRect(tiled.rect(), QBrush(tile));
    painter.end();
    tiled.save(folder + "/user_pattern_tiled.png");
}

TEST_F(McpLiveTools, AUserPatternComesFromTheArchiveAndIsKeptOnSave) {
    const QString node = clientNode();
    if (node.isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string base = root.string();
    const std::string plain = base + "/plain.vireldeck";
    // The application writes the starting project itself, so the script below only has to swap the
    // layers and add pattern entries to a valid archive.
    ASSERT_TRUE(QCoro::waitFor(project->saveTo(QString::fromStdString(plain), true)));
    const std::string designed = base + "/patterned.vireldeck";
    // The project is a zip within a zip: project.tessaryn holds manifest.json and the patterns
    // folder, so both levels are written anew. One pattern is named by the SHA-256 of its own
    // bytes, the other by the digest of different bytes, and only the first is used by the shape.
    const std::string answer = test::runPython(R"(
import hashlib, io, json, sys, zipfile
from PIL import Image, ImageDraw
plain, designed = sys.argv[1:]
picture = Image.new("RGBA", (64, 64), (240, 200, 40, 255))
draw = ImageDraw.Draw(picture)
draw.rectangle((0, 0, 31, 31), fill=(30, 60, 200, 255))
draw.ellipse((36, 36, 60, 60), fill=(200, 30, 90, 255))
png = io.BytesIO()
picture.save(png, "PNG")
png = png.getvalue()
sha = hashlib.sha256(png).hexdigest()
tampered = hashlib.sha256(b"what it was").hexdigest()
identity = [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]
shape = {"id": "tile", "name": "Tile", "transform": identity, "bounds": [112, 112, 800, 800], "type": "shape",
         "shapeType": "rectangle", "fillStyle": {"type": "solid", "color": 0xFFFFFFFF},
         "material": {"type": "texture", "textureAssetPath": "user:" + sha, "scale": 1.0}}
outer = zipfile.ZipFile(plain)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
page = manifest["pages"][0] if "pages" in manifest else manifest
page["layers"] = [shape]
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
    z.writestr("patterns/%s.png" % sha, png)
    z.writestr("patterns/%s.png" % tampered, b"what it became")
with zipfile.ZipFile(designed, "w", zipfile.ZIP_STORED) as z:
    for info in outer.infolist():
        z.writestr(info, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
print(sha, tampered)
)",
                                               {}, {QString::fromStdString(plain), QString::fromStdString(designed)});
    // Two digests of 64 hex digits and the space between them make 129 characters. Stopping here
    // on a failed script keeps the second substr from throwing on a short answer.
    ASSERT_GE(answer.size(), 129u) << answer;
    const std::string sha = answer.substr(0, 64);
    const std::string tampered = answer.substr(65, 64);
    SharedUserPatternStore& store = *SharedUserPatternStore::instance();
    // The store is shared by the process, so a pattern already in it would let the later check
    // pass without the archive being read.
    ASSERT_FALSE(store.bytesFor(sha)) << "this process has never seen the pattern";

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&keepWarning);
    const std::string saved = base + "/saved.vireldeck";
    const std::vector<QImage> frames = renderedThroughClient(
        node, Json::array({call("open_project", Json{{"path", designed}}), call("set_showcase_timeline", stillTimeline()),
                           call("render_appicon_showcase", Json{{"timeMs", 0}}),
                           call("save_project", Json{{"path", saved}})}));
    // Restored ahead of the assertions, since a failing ASSERT returns from the test and would
    // leave the handler in place for later tests.
    qInstallMessageHandler(previous);
    ASSERT_EQ(frames.size(), 1u);
    test::keepForLook(frames[0], "user_pattern_showcase");

    // Looked up with the "user:" prefix, as the layer's textureAssetPath writes it; the
    // neighbouring checks pass the bare digest.
    EXPECT_TRUE(store.bytesFor("user:" + sha)) << "the pattern came from the archive";
    EXPECT_FALSE(store.bytesFor(tampered));
    // The find compares whole strings, so any change to the logged wording fails this check.
    EXPECT_NE(std::find(g_warnings.begin(), g_warnings.end(),
                        "[patterns] skipped " + tampered + ": bytes do not match the name"),
              g_warnings.end());

    const std::string listing = test::runPython(R"(
import hashlib, io, sys, zipfile
outer = zipfile.ZipFile(sys.argv[1])
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
for name in inner.namelist():
    if name.startswith("patterns/"):
        print(name, hashlib.sha256(inner.read(name)).hexdigest())
)",
                                                {}, {QString::fromStdString(saved)});
    // Comparing the entire listing catches a lost pattern, an extra entry and altered bytes at
    // once.
    EXPECT_EQ(listing, "patterns/" + sha + ".png " + sha + "\n") << "only the sound entry is kept, named by its digest";

    const auto texture = QCoro::waitFor(MaterialTextureCache::instance().ensure("user:" + sha));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->size(), QSize(64, 64));
    const auto tile = QCoro::waitFor(SeamlessPatternCache::instance().ensure("user:" + sha));
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->size(), QSize(64, 64));
    // The border takes the picture shifted by half: its top-left corner is the ellipse's colour.
    EXPECT_EQ(tile->pixelColor(0, 0), texture->pixelColor(32, 32));
    // With the half shift wrapping round, (63 + 32) mod 64 = 31, the last pixel of the blue
    // rectangle, whose end point Pillow includes.
    EXPECT_EQ(tile->pixelColor(63, 63), texture->pixelColor(31, 31));
    keepTiled(*tile);
}

}  // namespace
}  // namespace vd::test
