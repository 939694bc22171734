#include "local_http_server.h"
#include "services/backend/backend_config.h"
#include "services/elements/element_asset_store.h"
#include "services/elements/element_catalog_source.h"
#include "services/elements/element_tree_cache.h"
#include "services/elements/insert_element.h"
#include "core/utils/sha1_hex.h"
#include "engine/patterns/user_pattern_store.h"
#include "storage_test_support.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace vd {
namespace {

const std::string kSha(64, 'a');

Json description(const std::string& id, const std::string& kind = "image", const std::string& format = "png",
                 const std::string& url = "https://cdn.example/x.png", const std::string& sha = kSha, int bytes = 10) {
    return Json{{"id", id},
                {"kind", kind},
                {"asset", {{"url", url}, {"sha256", sha}, {"bytes", bytes}, {"format", format}, {"width", 100.7},
                           {"height", 50}}}};
}

TEST(ElementAssetInfo, ReadsOnlyWellFormedDescriptionsAndWritesAssetDataInsideAsset) {
    const auto info = ElementAssetInfo::fromJson(description("e1"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 100);
    EXPECT_EQ(info->rev, 1);
    EXPECT_EQ(info->name, "");
    EXPECT_EQ(info->toJson().dump(),
              R"({"id":"e1","rev":1,"kind":"image","name":"","asset":{"url":"https://cdn.example/x.png","sha256":")" +
                  kSha + R"(","bytes":10,"format":"png","width":100,"height":50,"hasAlpha":false}})");
    EXPECT_EQ(ElementAssetInfo::fromJson(info->toJson()), info);

    const Json dropped[] = {
        description("e", "image", "png", "u", std::string(64, 'A')),
        description("e", "image", "png", "u", kSha, 0),
        description("e", "sticker"),
        description("e", "image", "gif"),
        Json{{"id", 3}, {"kind", "image"}},
        Json::array(),
    };
    for (const Json& json : dropped) EXPECT_FALSE(ElementAssetInfo::fromJson(json)) << json.dump();
}

class CloudElementsTest : public test::AppDataFolders {
  protected:
    void SetUp() override {
        test::AppDataFolders::SetUp();
        BackendConfig::apiBaseUrl = backend.baseUrl().toStdString() + "/api";
    }
    void TearDown() override {
        BackendConfig::apiBaseUrl.clear();
        test::AppDataFolders::TearDown();
    }

    // The bytes, or the error's text.
    std::pair<QByteArray, std::string> fetch(const std::string& id) {
        return QCoro::waitFor([](CloudElementsTest* self, std::string wanted) -> Task<std::pair<QByteArray, std::string>> {
            try {
                Task<QByteArray> fetching = fetchElementImageBytesById(&self->cache, self->store, wanted, self->source);
                co_return std::pair<QByteArray, std::string>{co_await fetching, {}};
            } catch (const std::exception& error) {
                co_return std::pair<QByteArray, std::string>{{}, error.what()};
            }
        }(this, id));
    }

    void answer(const Json& items) {
        backend.enqueue({200, QByteArray::fromStdString(Json{{"result", {{"items", items}}}}.dump())});
    }

    test::LocalHttpServer backend;
    test::LocalHttpServer files;
    ElementTreeCache cache;
    ElementAssetStore store;
    TessarynElementCatalogSource source;
};

TEST(ElementTreeCacheFiles, AWriteThatFailsLeavesNothingBehind) {
    QTemporaryDir folder;
    const std::filesystem::path base(folder.path().toStdString());
    ElementTreeCache cache(base);
    cache.write("animated", "a", "en", Json{{"id", "a"}});
    EXPECT_EQ(cache.read("animated", "a", "en"), (Json{{"id", "a"}}));
    // A folder where the file should go: the write fails, and no temporary stays.
    std::filesystem::create_directory(base / cache.fileName("badge", "b", "en"));
    cache.write("badge", "b", "en", Json{{"id", "b"}});
    for (const auto& entry : std::filesystem::directory_iterator(base))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(CloudElementsTest, ManyIdsAreAskedInBatchesOfFifty) {
    std::vector<std::string> ids;
    for (int i = 0; i < 120; ++i) ids.push_back("id" + std::to_string(i));
    answer(Json::array({description("id0"), Json{{"id", "broken"}}}));
    answer(Json::array());
    answer(Json::array({description("id119")}));
    const auto infos = QCoro::waitFor(source.get(ids));
    ASSERT_EQ(backend.requests().size(), 3u);
    const size_t sizes[] = {50, 50, 20};
    for (size_t i = 0; i < 3; ++i) {
        const Json body = Json::parse(backend.requests()[i].body.toStdString());
        EXPECT_EQ(backend.requests()[i].path, "/api/functions/elementsGet");
        EXPECT_EQ(body["ids"].size(), sizes[i]);
        EXPECT_EQ(body["tree"], true);
        EXPECT_EQ(body["accept"].dump(), R"(["animated","badge"])");
    }
    EXPECT_EQ(Json::parse(backend.requests()[2].body.toStdString())["ids"][0], "id100");
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[1].id, "id119");
    EXPECT_TRUE(QCoro::waitFor(source.get({})).empty());
    EXPECT_EQ(backend.requests().size(), 3u) << "no ids, no request";
}

TEST_F(CloudElementsTest, APictureIsFetchedVerifiedAndItsDescriptionCached) {
    const QByteArray png = "\x89PNG fake picture bytes";
    files.setDefault({200, png, "image/png"});
    const std::string sha = sha256HexOf(png.toStdString());
    answer(Json::array({description("star", "image", "png", files.baseUrl().toStdString() + "/star.png", sha,
                                    static_cast<int>(png.size()))}));
    const auto [bytes, error] = fetch("star");
    EXPECT_EQ(error, "");
    EXPECT_EQ(bytes, png);
    EXPECT_EQ(cache.fileName("asset", "star", "en"), "asset-" + sha1Hex("star").substr(0, 16) + ".json");
    EXPECT_TRUE(std::filesystem::is_regular_file(normal / "elements" / "tree" / cache.fileName("asset", "star", "en")));
    EXPECT_TRUE(std::filesystem::is_regular_file(normal / "elements" / "assets" / ("star-" + sha.substr(0, 12) + ".png")));

    // Offline, the cached description still finds the verified file.
    backend.enqueue({500, R"({"error":"down"})"});
    EXPECT_EQ(fetch("star"), std::make_pair(png, std::string()));
}

TEST_F(CloudElementsTest, EachFailureHasItsCode) {
    cache.write("asset", "lost", "en", description("other"));
    backend.enqueue({500, R"({"error":"down"})"});
    EXPECT_EQ(fetch("lost").second, "ElementInsertException(offline)") << "a cached description of another id";

    answer(Json::array({description("someone-else")}));
    EXPECT_EQ(fetch("missing").second, "ElementInsertException(not_found)");

    files.setDefault({200, "never fetched", "image/webp"});
    answer(Json::array({description("w", "image", "webp", files.baseUrl().toStdString() + "/w.webp")}));
    EXPECT_EQ(fetch("w").second, "ElementInsertException(unsupported_kind)");
    answer(Json::array({description("v", "vector", "png", files.baseUrl().toStdString() + "/v.png")}));
    EXPECT_EQ(fetch("v").second, "ElementInsertException(unsupported_kind)");
    EXPECT_TRUE(files.requests().empty()) << "nothing is downloaded for an unsupported element";

    answer(Json::array({description("../escape", "image", "png", files.baseUrl().toStdString() + "/e.png")}));
    EXPECT_EQ(fetch("../escape").second, "ElementInsertException(asset_unavailable)");
    answer(Json::array({description("bad", "image", "png", files.baseUrl().toStdString() + "/b.png", kSha, 13)}));
    EXPECT_EQ(fetch("bad").second, "ElementInsertException(asset_unavailable)") << "bytes that miss their digest";
}

}  // namespace
}  // namespace vd
