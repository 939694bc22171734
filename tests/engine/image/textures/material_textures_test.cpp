// Material textures: where each kind of key is read from, the back-off of the online catalog,
// the painted stand-ins for missing shipped textures, the twelve seamless tiles kept, and the
// user patterns let go.
#include "engine/image/textures/material_texture_cache.h"
#include "engine/image/textures/procedural_texture.h"
#include "engine/image/textures/seamless_pattern_cache.h"
#include "engine/project_archive/project_side_stores.h"

#include "support/image_bytes.h"
#include "support/settle_task.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string_view>

namespace vd {
namespace {

using namespace std::chrono_literals;

QByteArray pngOf(QColor colour) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return test::pngOf(image);
}

// The cache reads _now through a lambda on each call, so adding to _now is all a test does to let
// time pass. _now stays declared before _cache, so that it is initialised before anything can ask
// for the time.
class Textures : public ::testing::Test {
  protected:
    // The loaders set below capture locals of their test by reference. Left in the static slot,
    // one would write into a dead stack frame when a later test asked for a cloud key.
    void TearDown() override { MaterialTextureCache::setCloudTextureLoader({}); }
    std::chrono::steady_clock::time_point _now{};
    MaterialTextureCache _cache{[this] { return _now; }};
};

TEST_F(Textures, KeysNameTheirSources) {
    std::vector<std::string> asked;
    // The id is taken by value, so it lives in the coroutine frame for as long as the task does.
    MaterialTextureCache::setCloudTextureLoader([&asked](std::string id) -> Task<std::optional<QByteArray>> {
        asked.push_back(id);
        co_return pngOf(Qt::green);
    });
    const auto cloud = test::settle(_cache.ensure("cloud:elem-42"));
    // The loader gets the id without its "cloud:" prefix, and is asked once for one ensure.
    EXPECT_EQ(asked, std::vector<std::string>{"elem-42"});
    EXPECT_EQ(cloud->pixel(0, 0), QColor(Qt::green).rgba());

    QTemporaryDir dir;
    const QString file = dir.filePath("mine.png");
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file));
    const auto library = test::settle(_cache.ensure("library:" + file.toStdString()));
    EXPECT_EQ(library->pixel(0, 0), QColor(Qt::red).rgba());
    // A library key is only ever decoded as a picture: anything else is unavailable.
    EXPECT_THROW(test::settle(_cache.ensure("library:/proc/self/status")), MaterialTextureUnavailable);
    // This test gives the cache no pattern store, so even a user key of full length has nowhere to
    // be read from.
    EXPECT_THROW(test::settle(_cache.ensure("user:" + std::string(64, 'a'))), MaterialTextureUnavailable);
    try {
        test::settle(_cache.ensure("library:/no/such/file.png"));
    } catch (const MaterialTextureUnavailable& error) {
        // With a start position of 0, rfind can match at the very beginning or not at all, so a
        // result of 0 means "starts with". The reason inside the brackets is left open.
        EXPECT_EQ(std::string(error.what())
                      .rfind("MaterialTextureUnavailable: library:/no/such/file.png is not available (", 0),
                  0u)
            << error.what();
    }
}

TEST_F(Textures, AFailedCloudKeyIsRetriedAfterThirtySeconds) {
    int asks = 0;
    MaterialTextureCache::setCloudTextureLoader([&asks](std::string) -> Task<std::optional<QByteArray>> {
        ++asks;
        co_return std::nullopt;
    });
    EXPECT_THROW(test::settle(_cache.ensure("cloud:gone")), MaterialTextureUnavailable);
    EXPECT_EQ(asks, 1);
    _now += 10s;
    // Ten seconds after the failure the key is still backing off, so this request must end without
    // reaching the loader.
    _cache.requestLoad("cloud:gone");
    EXPECT_EQ(asks, 1);
    _now += 21s;
    // 10 s + 21 s = 31 s after the failure, just past the limit. Nothing is settled afterwards, so
    // the count of 2 also requires the loader to be entered before requestLoad returns.
    _cache.requestLoad("cloud:gone");
    EXPECT_EQ(asks, 2);
}

TEST_F(Textures, MissingShippedTexturesArePaintedStandIns) {
    const auto walnut = test::settle(_cache.ensure("materials/WOOD_Walnut_missing.jpg"));
    const QImage expected = paintProceduralTexture("wood_walnut");
    ASSERT_EQ(walnut->size(), QSize(512, 512));
    // Equality over the whole picture requires the painting to be repeatable: a seed that changed
    // between calls would break it. It also shows that case, folder, extension and extra words in
    // the key do not alter the motif.
    EXPECT_EQ(*walnut, expected);
    EXPECT_NE(paintProceduralTexture("wood_oak"), expected);
    // Neither letter case nor the order of the words matters: both keys lead to the same picture.
    EXPECT_EQ(paintProceduralTexture("Black_Marble"), paintProceduralTexture("marble_black"));
    // A key that climbs out of the assets folder names nothing: the stand-in again, never the file.
    const auto escaped = test::settle(_cache.ensure("../../../../etc/walnut"));
    // The climbing key still contains "walnut", which is enough to choose the walnut painting.
    EXPECT_EQ(*escaped, expected);
    const QImage noise = paintProceduralTexture("textures/anything.png");
    // A key naming no known material falls back to grey noise. 0x88 is 136, so the sampled red may
    // lie between 116 and 156.
    EXPECT_NEAR(qRed(noise.pixel(300, 300)), 0x88, 20);
    // For a person to look at: oak, walnut, marble, black marble and noise side by side.
    if (const char* dir = std::getenv("VD_LOOK_DIR")) {
        QImage sheet(5 * 256, 256, QImage::Format_RGBA8888_Premultiplied);
        QPainter painter(&sheet);
        int column = 0;
        for (const char* key : {"wood_oak", "wood_walnut", "marble", "marble_black", "noise"})
            painter.drawImage(QRect(256 * column++, 0, 256, 256), paintProceduralTexture(key));
        // The painter is still in scope, so it has to let go of the sheet before the sheet is
        // saved.
        painter.end();
        sheet.save(QDir(dir).filePath("procedural_textures.png"));
    }
}

TEST_F(Textures, TheThirteenthSeamlessTileDropsTheLeastRecentlyLookedUp) {
    SeamlessPatternCache patterns(_cache);
    const auto key = [](int i) { return "materials/wood_" + std::to_string(i) + ".png"; };
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(test::settle(patterns.ensure(key(i))));
    // Without this lookup, key 0 would be the oldest. With it the order becomes 1, 2, ... 11, 0,
    // so the thirteenth tile pushes out key 1.
    EXPECT_TRUE(patterns.lookup(key(0))) << "looked up again: now the most recent";
    ASSERT_TRUE(test::settle(patterns.ensure(key(12))));
    // isReady is asked before lookup, because looking up a missing tile sets off its rebuild and
    // could change what is kept.
    EXPECT_TRUE(patterns.isReady(key(0)));
    EXPECT_FALSE(patterns.isReady(key(1)));
    EXPECT_EQ(patterns.lookup(key(1)), nullptr) << "a tile not ready answers nothing and is rebuilt";
}

// An in-memory pattern store. Its references are whole keys, "user:" included, unlike the cloud
// loader, which sees the bare id. A second put under the same reference replaces the picture, and
// an unknown reference answers nullopt.
struct PatternBytes : UserPatternStore {
    std::optional<std::string> bytesFor(std::string_view ref) const override {
        const auto found = bytes.find(std::string(ref));
        if (found == bytes.end()) return std::nullopt;
        return found->second;
    }
    void put(const std::string& ref, const std::string& picture) override { bytes[ref] = picture; }
    std::map<std::string, std::string> bytes;
};

TEST_F(Textures, AForgottenUserPatternIsNotKeptEvenWhenItsLoadWasUnderWay) {
    auto store = std::make_shared<PatternBytes>();
    const std::string loaded = "user:" + std::string(64, 'a');
    const std::string loading = "user:" + std::string(64, 'b');
    // This pattern is left out of both forget calls, so the checks at the end catch a forget that
    // empties the whole cache.
    const std::string kept = "user:" + std::string(64, 'c');
    for (const std::string& key : {loaded, loading, kept}) store->put(key, pngOf(Qt::blue).toStdString());
    _cache.setUserPatterns(store);
    SeamlessPatternCache patterns(_cache);
    ASSERT_TRUE(test::settle(patterns.ensure(loaded)));
    ASSERT_TRUE(test::settle(patterns.ensure(kept)));
    ASSERT_TRUE(_cache.contains(loaded));

    // The task is kept without being settled, so both forget calls fall between the ask and its
    // answer.
    Task<MaterialTextureCache::Texture> underWay = _cache.ensure(loading);
    _cache.forget({loaded, loading});
    // The tile cache keeps entries of its own, so it has to be told separately from the texture
    // cache.
    patterns.forget({loaded, loading});
    const MaterialTextureCache::Texture answered = test::settle(std::move(underWay));
    ASSERT_TRUE(answered) << "whoever waited still gets the picture";
    EXPECT_EQ(answered->pixel(0, 0), QColor(Qt::blue).rgba());
    EXPECT_FALSE(_cache.contains(loading)) << "but it is not kept";
    EXPECT_FALSE(_cache.contains(loaded));
    EXPECT_FALSE(patterns.isReady(loaded));
    EXPECT_TRUE(_cache.contains(kept));
    EXPECT_TRUE(patterns.isReady(kept));
    // Read again once a document names it again.
    EXPECT_TRUE(test::settle(_cache.ensure(loaded)));
}

}  // namespace
}  // namespace vd
