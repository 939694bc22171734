/*
 * Builds project manifests from a document and its pages, and checks which version number, keys
 * and key order come out. The first test goes the whole way: the manifest is encoded, archived
 * beside a preview, written to a temporary file and read back by unzip and Python. The second
 * looks only at the built JSON. Both start from the same document and page helpers, so a change to
 * those defaults moves the expected values too.
 */
#include "engine/project_archive/project_manifest.h"

#include "engine/project_archive/project_archive_encoder.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <fstream>

namespace vd {
namespace {

// Leaves dpi unset, which is why the script prints False for it.
ManifestDocument document() {
    ManifestDocument doc;
    doc.name = "Poster";
    doc.canvas = {1080, 1920};
    doc.appIcon = Json::object({{"v", 1}});
    doc.trailingKeys = Json::object({{"userLuts", Json::object()}});
    return doc;
}

// A page held for the default 3000 ms writes no holdMs key, as page a shows below, while 1500
// does.
ManifestPage page(const std::string& id, ArchiveCanvasSize canvas, int holdMs = 3000) {
    ManifestPage made;
    made.id = id;
    made.name = "Page " + id;
    made.canvas = canvas;
    made.body = Json::object({{"backgroundFill", Json::object()}, {"layers", Json::array()}});
    made.holdMs = holdMs;
    return made;
}

// Keys come in iteration order, so comparing the lists checks order as well as presence; a Json
// type that sorted its keys would fail.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// What unzip -Zv says of the manifest, and the manifest as Python's json reads it.
constexpr const char* kInspect = R"PY(
import json, subprocess, sys, zipfile
listing = subprocess.run(["unzip", "-Zv", sys.argv[1]], capture_output=True, text=True, check=True).stdout
block = listing.split("Central directory entry #1:")[1].split("Central directory entry #2:")[0]
assert "compression method:                             deflated" in block, block
assert "Unix file attributes (100644 octal):" in block, block
text = zipfile.ZipFile(sys.argv[1]).read("manifest.json").decode()
assert text.startswith('{\n  "version": 4,\n  "name"'), text
assert '"canvasWidth": 1080.0' in text, text
manifest = json.loads(text)
print(manifest["version"], "dpi" in manifest, list(manifest)[-2:])
)PY";

TEST(ProjectManifest, OnePageIsVersionFourAndReadsAsThePeerExpects) {
    QTemporaryDir folder;
    ProjectArchive archive;
    // The manifest must be added first, because the script takes the listing of entry 1 for it;
    // the preview is entry 2, which marks where that block ends.
    archive.add("manifest.json",
                encodeProjectManifest(buildProjectManifest(document(), {page("p1", {1080, 1920})}, false)));
    archive.add("preview.png", "\x89PNG\r\n\x1a\n", ArchiveCompression::stored);
    const std::string path = folder.filePath("p.tessaryn").toStdString();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Python opens it.
    std::ofstream(path, std::ios::binary) << encodeProjectArchiveSync(archive.entries());
    EXPECT_EQ(test::runPython(kInspect, {}, {QString::fromStdString(path)}), "4 False ['appIcon', 'userLuts']\n");
}

TEST(ProjectManifest, SeveralPagesGiveVersionFiveOrSixWithoutTheAppIconSection) {
    const Json five = buildProjectManifest(document(), {page("a", {1080, 1920}), page("b", {1080, 1920}, 1500)}, true);
    EXPECT_EQ(five["version"], 5);
    EXPECT_EQ(keysOf(five),
              (std::vector<std::string>{"version", "name", "canvasWidth", "canvasHeight", "pages", "userLuts"}));
    EXPECT_EQ(keysOf(five["pages"][0]), (std::vector<std::string>{"id", "name", "backgroundFill", "layers"}));
    EXPECT_EQ(five["pages"][1]["holdMs"], 1500);

    ManifestDocument wide = document();
    wide.dpi = 300;
    // The pages differ in canvas, so both carry their own size, and the top level takes the first
    // page's 500, not the document's 1080.
    const Json six = buildProjectManifest(wide, {page("a", {500, 500}), page("b", {1080, 1920})}, true);
    EXPECT_EQ(six["version"], 6);
    EXPECT_EQ(six["canvasWidth"], 500.0);
    EXPECT_EQ(six["dpi"], 300.0);
    EXPECT_EQ(six["pages"][1]["canvasWidth"], 1080.0);
    EXPECT_EQ(keysOf(six["pages"][0]),
              (std::vector<std::string>{"id", "name", "canvasWidth", "canvasHeight", "backgroundFill", "layers"}));
}

}  // namespace
}  // namespace vd
