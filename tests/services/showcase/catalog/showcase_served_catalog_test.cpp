// The served catalog: the cache file laid over the shipped catalog, and the once-per-object refresh.
#include "services/showcase/catalog/showcase_served_catalog.h"
#include "services/showcase/catalog/parse_showcase_catalog_door.h"

#include "framework/logging/log_capture.h"
#include "services/backend/backend_config.h"
#include "services/backend/parse_client.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace vd {
namespace {

using namespace std::chrono_literals;

// Runs ShowcaseServedCatalog against this fake backend, a cache file in a temporary folder and a
// shipped catalog of two rows. load() lays the cached rows over the shipped ones; refreshOnce()
// sends the cached version to the door and writes a new answer to the file. A second object from
// served() shares just the door and the file with the first, so it stands for a later start of the
// program. The version numbers the door records show what was read from the cache.
class FakeDoor : public ShowcaseCatalogDoor {
  public:
    std::vector<int64_t> asked;
    std::optional<ShowcaseServedAnswer> answer;
    bool fail = false;

    Task<std::optional<ShowcaseServedAnswer>> fetch(int64_t since) override {
        // Recorded before the wait, so a request that fails later is counted too.
        asked.push_back(since);
        // The pause makes the request suspend, which leaves time for a second refresh to arrive
        // while the first is under way.
        co_await QCoro::sleepFor(2ms);
        if (fail) throw std::runtime_error("backend unreachable");
        co_return answer;
    }
};

ShowcaseAssetCatalog shippedCatalog() {
    // macbook_pro is here because the overlay keeps its shipped row, which lets the tests tell the
    // two sources apart.
    return ShowcaseAssetCatalog::parse(R"({"assets":{
        "phone_island":{"kind":"device","format":"glb","label":"Phone"},
        "macbook_pro":{"kind":"device","format":"glb","label":"Shipped laptop"}}})");
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    // An output stream does not create folders, so the parent has to exist first.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller goes on.
    std::ofstream(path) << text;
}

template <typename T>
T wait(Task<T> task) {
    // waitFor() needs a QCoro task and runs the event loop until it is done, which also lets the
    // fake door's timer fire. The task is passed as a parameter and not captured, because the
    // lambda is gone after this statement while the coroutine still runs.
    auto wrapped = [](Task<T> t) -> QCoro::Task<T> { co_return co_await t; }(std::move(task));
    return QCoro::waitFor(wrapped);
}

class ShowcaseServedCatalogTest : public ::testing::Test {
  protected:
    // Declared before `file`, whose initial value uses the folder's path.
    QTemporaryDir dir;
    // The "showcase" folder does not exist at first, so the first write has to create it.
    std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "showcase" / "served_catalog.json";
    std::shared_ptr<FakeDoor> door = std::make_shared<FakeDoor>();

    std::unique_ptr<ShowcaseServedCatalog> served() {
        // The path is handed over as a function that reads the member when called, so a test can
        // point it elsewhere before building the next object.
        return std::make_unique<ShowcaseServedCatalog>(door, shippedCatalog, [this] { return file; });
    }
    static std::vector<std::string> ids(const ShowcaseAssetCatalog& catalog) {
        std::vector<std::string> out;
        for (const auto& e : catalog.entries()) out.push_back(e.id);
        return out;
    }
};

TEST_F(ShowcaseServedCatalogTest, FirstRunFetchesWritesAndTheNextLoadOverlays) {
    door->answer = ShowcaseServedAnswer{Json::parse(R"({"phone_new":{"kind":"device","format":"glb"},
        "macbook_pro":{"kind":"device","format":"glb","label":"Served"},"broken":{"kind":"x"}})"),
                                        4};
    auto catalog = served();
    // With no cache file, loading gives the shipped rows alone.
    EXPECT_EQ(ids(wait(catalog->load())), (std::vector<std::string>{"phone_island", "macbook_pro"}));
    EXPECT_TRUE(wait(catalog->refreshOnce()));
    // Version 0 tells the door that nothing is cached.
    EXPECT_EQ(door->asked, std::vector<int64_t>{0});
    // The file keeps the rows exactly as served, rejected ones too.
    const Json cached = Json::parse(readText(file));
    // The version is expected as the first key, so the order in which the keys are written
    // matters.
    EXPECT_EQ(cached.begin().key(), "version");
    EXPECT_EQ(cached["version"], 4);
    EXPECT_TRUE(cached["assets"].contains("broken"));

    // The same object reads the file again on a second load. The broken row is dropped at this
    // point and not when the cache is written.
    const ShowcaseAssetCatalog next = wait(catalog->load());
    EXPECT_EQ(ids(next), (std::vector<std::string>{"phone_island", "macbook_pro", "phone_new"}));
    EXPECT_EQ(next["macbook_pro"]->label, "Shipped laptop");

    // The backend is asked once per object, however often the refresh is asked for.
    EXPECT_TRUE(wait(catalog->refreshOnce()));
    EXPECT_EQ(door->asked.size(), 1u);
    // A new object sends the cached version back.
    door->answer.reset();
    // False because the door has nothing new; the version 4 it was sent came from the file.
    EXPECT_FALSE(wait(served()->refreshOnce()));
    EXPECT_EQ(door->asked.back(), 4);
}

TEST_F(ShowcaseServedCatalogTest, OverlappingRefreshesShareOneRequest) {
    door->answer = ShowcaseServedAnswer{Json::parse(R"({"phone_new":{"kind":"device","format":"glb"}})"), 1};
    auto catalog = served();
    // Both refreshes are requested before either is awaited. Waiting for the second one first
    // shows that it gets its result without the caller having collected the first.
    Task<bool> first = catalog->refreshOnce();
    Task<bool> second = catalog->refreshOnce();
    EXPECT_TRUE(wait(std::move(second)));
    EXPECT_TRUE(wait(std::move(first)));
    EXPECT_EQ(door->asked.size(), 1u);
}

TEST_F(ShowcaseServedCatalogTest, NothingNewLeavesTheCacheAlone) {
    const std::string before = R"({"version":3,"assets":{"phone_new":{"kind":"device","format":"glb"}}})";
    // Two answers count as nothing new: none at all, and one with a higher version but no rows.
    // The second must not write version 9, or the rows already cached would be lost.
    for (const bool emptyAssets : {false, true}) {
        writeText(file, before);
        if (emptyAssets)
            door->answer = ShowcaseServedAnswer{Json::object(), 9};
        else
            door->answer.reset();
        EXPECT_FALSE(wait(served()->refreshOnce()));
        EXPECT_EQ(door->asked.back(), 3);
        EXPECT_EQ(readText(file), before);
        EXPECT_NE(wait(served()->load())["phone_new"], nullptr);
    }
}

TEST_F(ShowcaseServedCatalogTest, AMalformedCacheCountsAsNone) {
    struct Case {
        const char* text;
        bool logged;
    };
    // The first three are valid JSON of the wrong shape (a version that is not an integer, or
    // assets that are no object) and are passed over without a log line. Broken JSON and a file
    // that is too large are logged. The null text stands for the large file, padded with 17 *
    // 1048576 = 17825792 characters.
    for (const Case& c : {Case{R"({"version":3.0,"assets":{"x":{"kind":"device","format":"glb"}}})", false},
                          Case{R"({"version":"3","assets":{}})", false}, Case{R"({"version":3,"assets":[]})", false},
                          Case{"{not json", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.text ? c.text : "oversized");
        // An oversized file is refused before it is read.
        writeText(file, c.text ? std::string(c.text)
                               : R"({"version":1,"assets":{},"pad":")" + std::string(17u << 20, 'x') + "\"}");
        // A new capture for each case, so a line logged by the previous one cannot count.
        LogCapture log;
        door->answer.reset();
        EXPECT_EQ(ids(wait(served()->load())), (std::vector<std::string>{"phone_island", "macbook_pro"}));
        EXPECT_FALSE(wait(served()->refreshOnce()));
        // A rejected cache gives no version either, so the full catalog is asked for again.
        EXPECT_EQ(door->asked.back(), 0);
        EXPECT_EQ(log.contains("[showcase] served catalog unreadable - "), c.logged);
    }
}

TEST_F(ShowcaseServedCatalogTest, AFailedRefreshIsLoggedAndAnswersFalse) {
    door->fail = true;
    LogCapture log;
    EXPECT_FALSE(wait(served()->refreshOnce()));
    EXPECT_TRUE(log.contains("[showcase] served catalog not refreshed - backend unreachable"));
    // A failed request must not leave a file behind that a later load would read.
    EXPECT_FALSE(std::filesystem::exists(file));

    // A cache folder that cannot be made fails the write the same way.
    door->fail = false;
    door->answer = ShowcaseServedAnswer{Json::parse(R"({"a":{"kind":"device","format":"glb"}})"), 1};
    // A plain file stands where the cache path needs a folder, so the folder cannot be created.
    // Going up two levels from the cache file reaches the temporary folder itself.
    writeText(file.parent_path().parent_path() / "blocker", "x");
    file = file.parent_path().parent_path() / "blocker" / "served_catalog.json";
    // Cleared so that the message of the first failure cannot satisfy the check below.
    log.clear();
    EXPECT_FALSE(wait(served()->refreshOnce()));
    EXPECT_TRUE(log.contains("[showcase] served catalog not refreshed - "));
}

TEST_F(ShowcaseServedCatalogTest, WithoutABackendTheLogSaysSo) {
    // The test depends on the global configuration having no address, so it stops here if one is
    // set.
    ASSERT_TRUE(BackendConfig::apiBaseUrl.empty());
    ParseClient client;
    ShowcaseServedCatalog catalog(std::make_shared<ParseShowcaseCatalogDoor>(client), shippedCatalog,
                                  [this] { return file; });
    LogCapture log;
    EXPECT_FALSE(wait(catalog.refreshOnce()));
    EXPECT_TRUE(log.contains("[showcase] served catalog not refreshed - no backend is configured"));
    // The missing address has to be reported as such, not as an address with the wrong scheme.
    EXPECT_FALSE(log.contains("https is required"));
}

TEST(ParseShowcaseCatalogDoor, ReadsTheFunctionsResult) {
    // "unchanged" wins even when a version and assets come with it. Otherwise the version has to
    // be an integer and the assets an object, as the next two lines show.
    EXPECT_FALSE(ParseShowcaseCatalogDoor::answerFrom(Json::parse(R"({"unchanged":true,"version":2,"assets":{}})")));
    EXPECT_FALSE(ParseShowcaseCatalogDoor::answerFrom(Json::parse(R"({"version":2.5,"assets":{}})")));
    EXPECT_FALSE(ParseShowcaseCatalogDoor::answerFrom(Json::parse(R"({"version":2,"assets":[]})")));
    const auto answer = ParseShowcaseCatalogDoor::answerFrom(
        Json::parse(R"({"unchanged":false,"version":2,"assets":{"a":{"kind":"device"}}})"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->version, 2);
    // The row has no format and would not pass as a catalog entry, yet it is handed on. Rows are
    // judged later, when the catalog is parsed.
    EXPECT_TRUE(answer->assets.contains("a"));
}

}  // namespace
}  // namespace vd
