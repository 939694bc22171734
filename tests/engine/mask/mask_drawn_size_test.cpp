// Masks drawn smaller than they are stored: layers naming one entry decode it once, at the size
// drawn, and share the plane whatever their settings; a larger ask decodes again and serves the
// smaller ones after it; a decode that no layer waits for any more is cancelled, and one that
// failed is not tried again while its layers hold it.
#include "engine/mask/layer_mask_cache.h"

#include "layers/mask/mask_codec.h"
#include "support/settle_task.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <coroutine>
#include <functional>
#include <vector>

namespace vd {
namespace {

// A disc with a soft rim over most of a side x side plane, as its PNG.
QByteArray discPng(int side) {
    QByteArray plane(qsizetype(side) * side, Qt::Uninitialized);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double r = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0) / side;
            plane[qsizetype(y) * side + x] = char(std::clamp(int(std::lround((0.4 - r) * 255 * 20)), 0, 255));
        }
    return MaskCodec::encodePng(LayerMask(plane, side, side, QRectF()));
}

// Decodes on the calling thread and records the size of each decode.
struct CountingMaker {
    std::vector<QSize> sizes;
    MaskPlaneCache::Maker maker() {
        return [this](MaskPlaneSource source, QSize size, MaskPlaneCache::CancelFlag) -> Task<QByteArray> {
            sizes.push_back(size);
            co_return MaskCodec::decodePng(source.bytes, size).alpha;
        };
    }
};

TEST(MaskDrawnSize, FourLayersNamingOneEntryDecodeItOnceAtTheSizeDrawnAndShareIt) {
    CountingMaker decodes;
    LayerMaskCache cache({}, {}, decodes.maker());
    const LayerMask mask = LayerMask::encoded(discPng(2048), 2048, 2048, QRectF(0, 0, 2048, 2048));
    const std::vector<std::string> layers{"a", "b", "c", "d"};
    std::vector<MaskImagePtr> images;
    for (const std::string& layer : layers) images.push_back(test::settle(cache.decodeFor(layer, mask, 1.0 / 8)));
    ASSERT_EQ(decodes.sizes, std::vector<QSize>{QSize(256, 256)});
    ASSERT_TRUE(images[0]);
    EXPECT_EQ(images[0]->size(), QSize(256, 256));
    for (const MaskImagePtr& image : images) EXPECT_EQ(image, images[0]) << "one image for one plane and settings";

    // Feathered each its own way, the four still draw one plane.
    std::vector<LayerMask> feathered;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        feathered.push_back(mask.copyWith({}, {}, {}, {}, 16.0 * double(i + 1)));
        images[i] = test::settle(cache.decodeFor(layers[i], feathered[i], 1.0 / 8));
    }
    EXPECT_EQ(decodes.sizes.size(), 1u);
    EXPECT_EQ(cache.planeCount(), 1u);
    EXPECT_NE(images[0], images[3]);

    // Drawn four times larger, the mask decodes once more at that size, which serves smaller asks.
    const MaskImagePtr large = test::settle(cache.decodeFor("a", feathered[0], 0.5));
    EXPECT_EQ(decodes.sizes, (std::vector<QSize>{QSize(256, 256), QSize(1024, 1024)}));
    EXPECT_EQ(large->size(), QSize(1024, 1024));
    EXPECT_EQ(cache.getEffectiveAlpha("a", feathered[0], 1.0 / 8), large);
    QCoreApplication::processEvents();
    EXPECT_EQ(decodes.sizes.size(), 2u);

    for (const std::string& layer : layers) cache.invalidateLayer(layer);
    EXPECT_EQ(cache.planeCount(), 0u) << "released with the layers that drew them";
}

// Holds each decode until released: it then fails, cancelled when its flag was raised.
struct HeldMaker {
    struct Held {
        MaskPlaneCache::CancelFlag cancelled;
        std::coroutine_handle<> waiter;
    };
    std::vector<std::shared_ptr<Held>> held;

    struct Gate {
        std::shared_ptr<Held> entry;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { entry->waiter = h; }
        void await_resume() const {}
    };

    MaskPlaneCache::Maker maker() {
        return [this](MaskPlaneSource, QSize, MaskPlaneCache::CancelFlag cancelled) -> Task<QByteArray> {
            auto entry = std::make_shared<Held>(Held{cancelled, {}});
            held.push_back(entry);
            Gate gate{entry};
            co_await gate;
            if (entry->cancelled->load()) throw MaskDecodeCancelled();
            throw MaskFormatError();
        };
    }
    void release(std::size_t index) { held.at(index)->waiter.resume(); }
};

void pumpUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

TEST(MaskDrawnSize, ADecodeNoLayerWaitsForIsCancelledAndAFailedOneIsNotTriedAgain) {
    HeldMaker decodes;
    LayerMaskCache cache({}, {}, decodes.maker());
    const LayerMask mask = LayerMask::encoded(discPng(64), 64, 64, QRectF(0, 0, 64, 64));
    EXPECT_EQ(cache.getEffectiveAlpha("a", mask, 0.25), nullptr);
    EXPECT_EQ(cache.getEffectiveAlpha("b", mask, 0.25), nullptr);
    pumpUntil([&] { return !decodes.held.empty(); });
    ASSERT_EQ(decodes.held.size(), 1u) << "one decode for both layers";
    cache.invalidateLayer("a");
    EXPECT_FALSE(decodes.held[0]->cancelled->load()) << "b still waits for it";
    cache.invalidateLayer("b");
    EXPECT_TRUE(decodes.held[0]->cancelled->load());
    decodes.release(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(cache.entryCount(), 0u);

    EXPECT_EQ(cache.getEffectiveAlpha("c", mask, 0.25), nullptr);
    pumpUntil([&] { return decodes.held.size() == 2; });
    ASSERT_EQ(decodes.held.size(), 2u);
    decodes.release(1);
    QCoreApplication::processEvents();
    for (int ask = 0; ask < 3; ++ask) {
        EXPECT_EQ(cache.getEffectiveAlpha("c", mask, 0.25), nullptr);
        QCoreApplication::processEvents();
    }
    EXPECT_THROW(test::settle(cache.decodeFor("c", mask, 0.25)), MaskFormatError);
    EXPECT_EQ(decodes.held.size(), 2u) << "the failure is kept with the plane while c holds it";
}

}  // namespace
}  // namespace vd
