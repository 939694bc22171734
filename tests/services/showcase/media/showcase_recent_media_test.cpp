// The recent media lists: newest first without duplicates, at most eight, read leniently from
// recent_media.json, with additions made before the read kept on top and written once read.
#include "media_clip_fixture.h"

#include "services/showcase/media/showcase_recent_media.h"
#include "framework/storage/app_data_directory.h"

#include <nlohmann/json.hpp>

#include <QFile>

namespace vd::test {
namespace {

// Checks the recent media lists at three levels: the pure list function, the JSON form, and the
// notifier that joins both to a file on disk. The first two need no setup. The notifier test runs
// in a temporary data directory and must wait for the stored file to be read before it compares
// state or file.
TEST(ShowcaseRecentMediaTest, NewestFirstWithoutDuplicatesAndAtMostEight) {
    std::vector<std::string> list;
    for (int i = 0; i < 9; ++i) list = showcaseRecentWith(list, "p" + std::to_string(i));
    EXPECT_EQ(list, (std::vector<std::string>{"p8", "p7", "p6", "p5", "p4", "p3", "p2", "p1"}));
    // Adding p3 again moves it to the front instead of repeating it, so the list stays at eight
    // and p1 is not pushed out.
    list = showcaseRecentWith(list, "p3");
    EXPECT_EQ(list, (std::vector<std::string>{"p3", "p8", "p7", "p6", "p5", "p4", "p2", "p1"}));
}

TEST(ShowcaseRecentMediaTest, ReadsLenientlyAndWritesBothMembers) {
    // A string where a list belongs reads as an empty list, while inside a real list only the bad
    // entries, "" and 3, are skipped.
    const auto read = ShowcaseRecentMedia::fromJson(Json::parse(R"({"screen":"x","icons":["a","",3,"b"]})"));
    EXPECT_TRUE(read.screen.empty());
    EXPECT_EQ(read.icons, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ShowcaseRecentMedia{}.toJson().dump(), R"({"screen":[],"icons":[]})");
    EXPECT_EQ(ShowcaseRecentMedia::fromJson(Json::array()), ShowcaseRecentMedia{});
}

class ShowcaseRecentMediaStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path data = temp.path().toStdString();
        AppDataDirectory::setSuppliers([data] { return data; }, [data] { return data / "fallback"; });
        std::filesystem::create_directories(data / "showcase");
    }
    // The suppliers are static, so they are reset here; otherwise they would still name this
    // test's deleted directory.
    void TearDown() override { AppDataDirectory::setSuppliers({}, {}); }
    std::string file() const { return temp.filePath("showcase/recent_media.json").toStdString(); }

    QTemporaryDir temp;
};

// The inner block closes the file, so its bytes are on disk before the notifier reads it.
TEST_F(ShowcaseRecentMediaStoreTest, AnEarlyAdditionStaysOnTopOfTheStoredListAndIsSaved) {
    {
        QFile stored(QString::fromStdString(file()));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(R"({"screen":["/a.png","/b.mov"],"icons":["/i.png"]})");
    }
    ShowcaseRecentMediaNotifier notifier;
    EXPECT_EQ(notifier.build(), ShowcaseRecentMedia{});
    // "/b.mov" is also second in the stored list, so the merge must keep the early one on top and
    // drop the stored one. The empty icon path below must add nothing.
    notifier.add(ShowcaseRecentKind::screen, "/b.mov");
    notifier.add(ShowcaseRecentKind::icon, "");
    Task<void> settled = notifier.settled();
    settle(settled);
    EXPECT_EQ(notifier.state().screen, (std::vector<std::string>{"/b.mov", "/a.png"}));
    EXPECT_EQ(notifier.state().icons, (std::vector<std::string>{"/i.png"}));

    QFile saved(QString::fromStdString(file()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(nlohmann::json::parse(saved.readAll().toStdString()),
              nlohmann::json::parse(R"({"screen":["/b.mov","/a.png"],"icons":["/i.png"]})"));
}

}  // namespace
}  // namespace vd::test
