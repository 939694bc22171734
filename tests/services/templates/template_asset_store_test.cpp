#include "services/templates/template_asset_store.h"

#include "services/storage/verified_blob_cache.h"
#include "storage_test_support.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace vd {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int64_t kMiB = 1024 * 1024;

class TemplateAssetStoreTest : public test::AppDataFolders {
  protected:
    void SetUp() override {
        test::AppDataFolders::SetUp();
        templates = normal / "templates";
        store = std::make_unique<TemplateAssetStore>(std::make_shared<VerifiedBlobCache>("templates"),
                                                     [this] { return now; });
    }

    // A sparse file of that size, last written age ago.
    fs::path file(const std::string& key, std::int64_t bytes, fs::file_time_type::duration age) {
        const fs::path path = templates / key;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).put('x');
        fs::resize_file(path, static_cast<std::uintmax_t>(bytes));
        fs::last_write_time(path, now - age);
        return path;
    }

    void evictOnce() {
        QCoro::waitFor([](TemplateAssetStore& s) -> Task<bool> {
            Task<void> evicting = s.evictOnce();
            co_await evicting;
            co_return true;
        }(*store));
    }

    std::int64_t totalBytes() const {
        std::int64_t total = 0;
        for (const auto& entry : fs::recursive_directory_iterator(templates))
            if (fs::is_regular_file(entry.symlink_status())) total += static_cast<std::int64_t>(entry.file_size());
        return total;
    }

    fs::file_time_type now = fs::file_time_type::clock::now();
    fs::path templates;
    std::unique_ptr<TemplateAssetStore> store;
};

TEST_F(TemplateAssetStoreTest, StaleUnusedFilesGoAndNothingBehindALinkIsTouched) {
    const fs::path stale = file("previews/old.png", 10, 31 * 24h);
    const fs::path used = file("blobs/used.bin", 10, 40 * 24h);
    const fs::path recent = file("blobs/recent.bin", 10, 29 * 24h);
    const fs::path outside = root / "elsewhere" / "keep.png";
    fs::create_directories(outside.parent_path());
    std::ofstream(outside) << "mine";
    fs::last_write_time(outside, now - 90 * 24h);
    const fs::path link = templates / "previews" / "link.png";
    fs::create_symlink(outside, link);
    store->markInUse("blobs/used.bin");

    evictOnce();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(used));
    EXPECT_TRUE(fs::exists(recent));
    EXPECT_TRUE(fs::exists(outside)) << "a link's target outside the cache is never deleted";
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_directory(templates / "category-art")) << "a missing folder is made and the scan goes on";

    const fs::path later = file("previews/later.png", 10, 60 * 24h);
    evictOnce();
    EXPECT_TRUE(fs::exists(later)) << "the eviction runs once per process";
}

TEST_F(TemplateAssetStoreTest, AnOversizedCacheLosesItsOldestFilesDownToTheBudget) {
    std::vector<fs::path> aged;
    for (int i = 0; i < 12; ++i)
        aged.push_back(file("blobs/b" + std::to_string(i) + ".bin", 50 * kMiB, 24h + i * 12h));
    const fs::path fresh = file("previews/fresh.png", 50 * kMiB, 10min);
    const fs::path freshToo = file("category-art/fresh.png", 50 * kMiB, 59min);
    ASSERT_EQ(totalBytes(), 700 * kMiB);

    evictOnce();
    EXPECT_LE(totalBytes(), TemplateAssetStore::kBudgetBytes);
    EXPECT_EQ(totalBytes(), 500 * kMiB) << "no more than needed goes";
    for (int i = 0; i < 12; ++i) EXPECT_EQ(fs::exists(aged[i]), i < 8) << "the oldest go first: " << i;
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(freshToo));
}

TEST_F(TemplateAssetStoreTest, YoungOrUsedFilesStayEvenOverBudgetAndTheBudgetItselfIsKept) {
    for (int i = 0; i < 5; ++i)
        file("blobs/exact" + std::to_string(i) + ".bin", TemplateAssetStore::kBudgetBytes / 5, 48h + (5 - i) * 1h);
    evictOnce();
    EXPECT_EQ(totalBytes(), TemplateAssetStore::kBudgetBytes) << "a cache of exactly the budget is left alone";

    TemplateAssetStore second(std::make_shared<VerifiedBlobCache>("templates"), [this] { return now; });
    const fs::path young = file("previews/young.png", 100 * kMiB, 30min);
    second.markInUse("blobs/exact0.bin");
    QCoro::waitFor([](TemplateAssetStore& s) -> Task<bool> {
        Task<void> evicting = s.evict();
        co_await evicting;
        co_return true;
    }(second));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(templates / "blobs/exact0.bin"));
    EXPECT_FALSE(fs::exists(templates / "blobs/exact1.bin"));
    EXPECT_LE(totalBytes(), TemplateAssetStore::kBudgetBytes);
}

}  // namespace
}  // namespace vd
