/*
 * Checks how the asset listing moves between memory, a cache store and a fetch from the API, and
 * how asset rows and attributions convert to and from JSON. A listing call answers from memory if
 * it can, then from a cache that is young enough, then from the fetch, whose result is written
 * back. An old cache still serves when the fetch fails. The fixture supplies a fixed clock, an
 * in-memory store and a fetch that counts its calls and can be told to fail.
 */
#include "services/polyhaven/client/polyhaven_catalog.h"

#include "framework/logging/log_capture.h"
#include "polyhaven_test_support.h"
#include "services/polyhaven/model/polyhaven_exception.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using test::attempt;

// The clock stands still at this millisecond value, so the age of a cache is exactly what a test
// asks for.
constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kHour = 3'600'000;

// Stands in for the cache file. Writing does not look at the writable flag; the flag is just
// reported by read, so the write count shows whether the catalog respected it.
class MemoryListingStore : public PolyHavenListingStore {
  public:
    Task<PolyHavenListingRead> read() override { co_return PolyHavenListingRead{json, writable}; }
    Task<void> write(Json value) override {
        json = std::move(value);
        ++writes;
        co_return;
    }
    std::optional<Json> json;
    bool writable = true;
    int writes = 0;
};

PolyHavenAsset row(std::string id, int64_t downloads) {
    PolyHavenAsset asset;
    asset.id = std::move(id);
    asset.name = "Name " + asset.id;
    asset.downloadCount = downloads;
    return asset;
}

struct CatalogFixture : ::testing::Test {
    std::shared_ptr<MemoryListingStore> store = std::make_shared<MemoryListingStore>();
    std::vector<std::string> paths;
    // The store factory notes each path it is asked for, which lets a test see the cache file name
    // chosen for an asset type.
    PolyHavenCatalog catalog{[this](const std::string& path) {
                                 paths.push_back(path);
                                 return store;
                             },
                             [] { return kNow; }};
    int fetches = 0;
    bool failFetch = false;

    // The captured pointer lives in the returned closure and not in the coroutine's frame, so the
    // Fetch has to outlive the task it starts.
    PolyHavenCatalog::Fetch fetch() {
        return [this]() -> Task<std::vector<PolyHavenAsset>> {
            ++fetches;
            if (failFetch) throw PolyHavenException("Could not reach Poly Haven (down)");
            co_return std::vector<PolyHavenAsset>{row("fresh_one", 9)};
        };
    }
    // Old B has more downloads but is written second, so finding it at the front shows that a
    // cached listing is sorted too.
    Json cacheAged(int64_t ageMs) {
        return Json::parse(R"({"fetchedAt":)" + std::to_string(kNow - ageMs) +
                           R"(,"assets":{"old_a":{"type":0,"name":"Old A","download_count":1},
                                         "old_b":{"type":0,"name":"Old B","download_count":3}}})");
    }
};

TEST_F(CatalogFixture, FetchesWritesTheCacheInTheApiShapeAndMemoises) {
    const auto first = attempt(catalog.listing(PolyHavenAssetType::hdri, fetch()));
    ASSERT_EQ(first.error, "");
    EXPECT_EQ(paths, (std::vector<std::string>{"polyhaven/hdris.json"}));
    ASSERT_EQ(store->writes, 1);
    EXPECT_EQ((*store->json)["fetchedAt"], kNow);
    // The dump is compared as text, which pins the key order as well. A resolution of 0 is written
    // as a pair of zeros, and an asset without a polycount gets no such key.
    EXPECT_EQ((*store->json)["assets"]["fresh_one"].dump(),
              R"({"type":0,"name":"Name fresh_one","tags":[],"categories":[],"authors":{},)"
              R"("max_resolution":[0,0],"download_count":9,"thumbnail_url":""})");
    // Read back by the same reader.
    EXPECT_EQ(PolyHavenCatalog::parse(store->json)->front(), first.value->front());
    // The same catalog object answers this from memory, so the fetch count stays at one.
    attempt(catalog.listing(PolyHavenAssetType::hdri, fetch()));
    EXPECT_EQ(fetches, 1);
}

TEST_F(CatalogFixture, ServesAFreshCacheWithoutFetchingAndAStaleOneOnlyWhenTheFetchFails) {
    // 71 hours still counts as fresh and 73 hours, used below, does not, so the age limit lies
    // between the two.
    store->json = cacheAged(71 * kHour);
    auto served = attempt(catalog.listing(PolyHavenAssetType::hdri, fetch()));
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(served.value->front().id, "old_b");

    // A second catalog is needed because the first one now holds its listing in memory and would
    // look at neither the store nor the fetch.
    PolyHavenCatalog stale{[this](const std::string&) { return store; }, [] { return kNow; }};
    store->json = cacheAged(73 * kHour);
    failFetch = true;
    LogCapture log;
    served = attempt(stale.listing(PolyHavenAssetType::hdri, fetch()));
    ASSERT_EQ(served.error, "");
    EXPECT_EQ(served.value->size(), 2u);
    EXPECT_EQ(fetches, 1);
    EXPECT_TRUE(log.contains("PolyHavenCatalog: serving the cached listing (Could not reach Poly Haven (down))"));
    // Falling back does not write the old listing again, so its recorded fetch time is not
    // renewed.
    EXPECT_EQ(store->writes, 0);
}

TEST_F(CatalogFixture, AnEmptyCacheIsNoCacheAndAFailureIsNotMemoised) {
    // Were the empty object accepted as a fallback, the failed fetch would end in an empty listing
    // and hide the error expected here.
    store->json = Json::parse(R"({"fetchedAt":1,"assets":{}})");
    failFetch = true;
    EXPECT_EQ(attempt(catalog.listing(PolyHavenAssetType::hdri, fetch())).error, "Could not reach Poly Haven (down)");
    failFetch = false;
    EXPECT_EQ(attempt(catalog.listing(PolyHavenAssetType::hdri, fetch())).value->front().id, "fresh_one");
    EXPECT_EQ(fetches, 2);
}

TEST_F(CatalogFixture, AnUnreadableCacheIsNeverOverwritten) {
    // The read gives no listing and says the store may not be written. The catalog can still
    // fetch, but must leave what is there alone.
    store->writable = false;
    attempt(catalog.listing(PolyHavenAssetType::hdri, fetch()));
    EXPECT_EQ(store->writes, 0);
}

TEST(PolyHavenAssetRow, ReadsTheApiRow) {
    // The odd values are deliberate: the number among the tags and the text among the resolutions
    // are passed over, and 12.9 downloads become 12, cut and not rounded.
    const Json value = Json::parse(R"({"name":"Abandoned Hall","type":1,"tags":["indoor","dark",3],
        "categories":["indoor"],"authors":{"A":"All","B":"Photography"},"max_resolution":[8192,4096.7,"x"],
        "download_count":12.9,"polycount":7,"thumbnail_url":"https://t/x.png"})");
    const auto asset = PolyHavenAsset::fromJson("abandoned_hall", value);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->type, PolyHavenAssetType::texture);
    EXPECT_EQ(asset->authors, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(asset->tags, (std::vector<std::string>{"indoor", "dark"}));
    EXPECT_EQ(asset->maxResolution, 8192);
    EXPECT_EQ(asset->downloadCount, 12);
    // The search text is the id, the lower-cased name, the tags and then the categories. Nothing
    // removes duplicates, so indoor appears twice.
    EXPECT_EQ(asset->searchText(), "abandoned_hall abandoned hall indoor dark indoor");
    const Json cached = asset->toCachedRow();
    // The asset keeps author names without their roles, so B comes back as All instead of
    // Photography. The single resolution is likewise written twice to fill the pair.
    EXPECT_EQ(cached["authors"].dump(), R"({"A":"All","B":"All"})");
    EXPECT_EQ(cached["max_resolution"].dump(), "[8192,8192]");
    EXPECT_EQ(cached["polycount"], 7);
    EXPECT_EQ(PolyHavenAsset::fromJson("abandoned_hall", cached), asset);

    // An unknown or missing type, an empty name and a value that is no object give no asset, so a
    // listing can skip such a row. A field of the wrong JSON kind, as checked next, throws
    // instead.
    for (const char* refused : {R"({"name":"X","type":7})", R"({"name":"X"})", R"({"name":"","type":0})", "[]"})
        EXPECT_FALSE(PolyHavenAsset::fromJson("x", Json::parse(refused))) << refused;
    EXPECT_THROW(PolyHavenAsset::fromJson("x", Json::parse(R"({"name":"X","type":"0"})")), std::invalid_argument);
    EXPECT_THROW(PolyHavenAsset::fromJson("x", Json::parse(R"({"name":"X","type":0,"download_count":"1"})")),
                 std::invalid_argument);
}

TEST(PolyHavenAttributionValue, DefaultsTheNameToTheIdAndRoundTrips) {
    const auto attribution = PolyHavenAttribution::fromJson(Json::parse(R"({"assetId":"x"})"));
    ASSERT_TRUE(attribution);
    EXPECT_EQ(attribution->name, "x");
    EXPECT_TRUE(attribution->authors.empty());
    const PolyHavenAttribution full{"dusk", "Dusk", {"A", "B"}};
    EXPECT_EQ(full.toJson().dump(), R"({"assetId":"dusk","name":"Dusk","authors":["A","B"]})");
    EXPECT_EQ(PolyHavenAttribution::fromJson(full.toJson()), full);
    // Joined end to end, the authors A and B read the same as the single author AB, so the hash
    // has to keep the list's boundaries. The inner parentheses stop the macro from splitting its
    // argument at the commas in the braces.
    EXPECT_NE(full.hash(), (PolyHavenAttribution{"dusk", "Dusk", {"AB"}}).hash());
}

}  // namespace
}  // namespace vd
