#include "services/vireldeck/vireldeck_project_file.h"

#include "services/vireldeck/vireldeck_file_exception.h"
#include "support/python_runner.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

class VireldeckProjectFileTest : public testing::Test {
  protected:
    fs::path root() const { return fs::path(temp.path().toStdString()); }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path file = root() / "media_in" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The decode's refusal, as text.
    static std::string refusalOf(std::string bytes, fs::path media) {
        auto attempt = [](std::string file, fs::path folder) -> Task<std::string> {
            try {
                co_await decodeVireldeck(std::move(file), std::move(folder), TessarynProjectService());
            } catch (const VireldeckFileException& error) {
                co_return error.what();
            }
            co_return "";
        };
        return QCoro::waitFor(attempt(std::move(bytes), std::move(media)));
    }

    QTemporaryDir temp;
};

TEST_F(VireldeckProjectFileTest, MediaTravelInsideTheFileAndComeBackAsLocalFiles) {
    const std::string shot = write("IMG_0042.PNG", "picture bytes");
    const std::string sameBytes = write("copy.png", "picture bytes");
    const std::string gone = (root() / "media_in" / "gone.mov").string();
    Json section = Json::parse(R"({"showcase":{"settings":{}}})");
    section["showcase"]["settings"]["screen"] = {{"path", shot}};
    section["showcase"]["settings"]["iconImage"] = sameBytes;
    section["showcase"]["settings"]["backdropImage"] = gone;
    EditorDocumentState document;
    document.name = "Launch";

    const VireldeckEncoded encoded = QCoro::waitFor(encodeVireldeck(section, document, TessarynProjectService()));
    EXPECT_EQ(encoded.missing, std::vector<std::string>{gone});
    EXPECT_EQ(encoded.mediaBytes, 13) << "identical bytes and extension are stored once";
    const fs::path file = root() / "Launch.vireldeck";
    std::ofstream(file, std::ios::binary) << encoded.bytes;
    const std::string listing = test::runPython(R"(
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(json.dumps([[i.filename, i.compress_type] for i in z.infolist()]))
)",
                                                {}, {QString::fromStdString(file.string())});
    const nlohmann::json entries = nlohmann::json::parse(listing);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0][0], "vireldeck.json");
    EXPECT_EQ(entries[1][0], "project.tessaryn");
    const std::string token = entries[2][0].get<std::string>().substr(6);
    EXPECT_EQ(token.size(), 44u);
    EXPECT_TRUE(token.ends_with(".png"));
    for (const auto& entry : entries) EXPECT_EQ(entry[1], 0) << "every entry is stored";

    const fs::path media = root() / "media";
    const VireldeckOpen opened = QCoro::waitFor(decodeVireldeck(encoded.bytes, media, TessarynProjectService()));
    EXPECT_EQ(opened.document.name, "Launch");
    const Json& settings = opened.appIconMeta["showcase"]["settings"];
    EXPECT_EQ(settings["screen"]["path"], (media / token).string());
    EXPECT_EQ(settings["iconImage"], (media / token).string());
    EXPECT_EQ(settings["backdropImage"], gone) << "a missing file stays an absolute path";
    EXPECT_EQ(read(media / token), "picture bytes");
}

TEST_F(VireldeckProjectFileTest, AnEditorProjectOrADamagedOneIsRefusedByItsProblem) {
    EditorDocumentState document;
    const std::string project = QCoro::waitFor(TessarynProjectService().saveToBytes(document));
    EXPECT_EQ(refusalOf(project, root() / "media"), "VireldeckFileException(tessarynFile)");
    EXPECT_EQ(refusalOf("plain text", root() / "media"), "VireldeckFileException(broken: not a zip archive)");
    EXPECT_FALSE(fs::exists(root() / "media"));
}

}  // namespace
}  // namespace vd
