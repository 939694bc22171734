// Collage slot pictures follow their slots by bytes identity, and a layer's removal keeps the
// slots of a layer whose id only begins the same.
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"

#include "layers/collage/collage_layer.h"
#include "engine/image/decode/srgb_decode.h"
#include "support/image_bytes.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Every call makes a new buffer, even for the same colour. A test that wants the cache to see the
// same picture must pass the same pointer again.
std::shared_ptr<const QByteArray> pictureBytes(QColor colour) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return std::make_shared<const QByteArray>(test::pngOf(image));
}

// The position in the list is the slot index, which the cache key is built from.
std::shared_ptr<const CollageLayer> collage(std::string id, std::vector<std::shared_ptr<const QByteArray>> pictures) {
    LayerCommon common;
    common.id = std::move(id);
    common.bounds = QRectF(0, 0, 100, 100);
    CollageFields fields;
    for (auto& bytes : pictures) fields.collageSlots.push_back(CollageSlot{.bytes = std::move(bytes)});
    return std::make_shared<CollageLayer>(std::move(common), std::move(fields));
}

class CollageSlots : public ::testing::Test {
  protected:
    // Waits for the whole reconcile, so the counts and pictures checked after it are final.
    void reconcile(std::shared_ptr<const CollageLayer> layer) {
        Task<void> running = cache.reconcile(std::move(layer));
        test::settle(running);
    }

    // Declared before the cache, whose decoder counts into it: members are built in this order and
    // destroyed in reverse, so the counter outlives the cache.
    int decodes = 0;
    CollageSlotImageCache cache{[this](QByteArray bytes) {
        ++decodes;
        return decodeImageSrgb(std::move(bytes));
    }};
};

TEST_F(CollageSlots, AByteEqualPictureInANewBufferDecodesAgainAndStaleSlotsGo) {
    const auto red = pictureBytes(Qt::red);
    const auto blue = pictureBytes(Qt::blue);
    reconcile(collage("c", {red, blue}));
    EXPECT_EQ(decodes, 2);
    const auto first = cache.get(CollageSlotImageCache::keyFor("c", 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixel(0, 0), QColor(Qt::red).rgba());

    reconcile(collage("c", {red, blue}));
    EXPECT_EQ(decodes, 2) << "the very same bytes keep their picture";

    // Copying a QByteArray shares its data, so only the object behind the pointer is new. The
    // count rises by one, not two, because the blue slot keeps its pointer and its picture.
    reconcile(collage("c", {std::make_shared<const QByteArray>(*red), blue}));
    EXPECT_EQ(decodes, 3) << "equal bytes in a new buffer are another picture";
    EXPECT_NE(cache.get(CollageSlotImageCache::keyFor("c", 0)), first);

    // An emptied slot and a removed last slot lose their pictures.
    reconcile(collage("c", {std::make_shared<const QByteArray>()}));
    // Slot 0 now has empty bytes and slot 1 no longer exists, so neither entry may stay.
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(CollageSlots, ABrokenPictureStaysMissingUntilTheNextReconcileAndOddKeysAreLeftAlone) {
    // Puts a picture in the slot beforehand, so the check below shows that a failed decode also
    // drops what was there.
    cache.put("c", 0, std::make_shared<const QImage>(), nullptr);
    // This makes the key "c#odd#0". It begins with "c#" like a slot of "c", but the rest, "odd#0",
    // is no number.
    cache.put("c#odd", 0, std::make_shared<const QImage>(), nullptr);
    const auto broken = std::make_shared<const QByteArray>("not a picture");
    reconcile(collage("c", {broken}));
    EXPECT_FALSE(cache.get(CollageSlotImageCache::keyFor("c", 0)));
    EXPECT_EQ(decodes, 1);
    reconcile(collage("c", {broken}));
    EXPECT_EQ(decodes, 2) << "a failed slot is tried again";
    EXPECT_TRUE(cache.get("c#odd#0")) << "a key whose rest is not a number is not the layer's";
}

TEST_F(CollageSlots, ReleasingS1KeepsS10) {
    const auto red = pictureBytes(Qt::red);
    reconcile(collage("s1", {red, red}));
    reconcile(collage("s10", {red}));
    int notices = 0;
    // The subscription is kept in a variable because the listener is meant to last as long as it
    // does.
    const Subscription listening = cache.addListener([&notices] { ++notices; });
    cache.remove("s1");
    // Two slots go in one removal, yet listeners are told once.
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(cache.holdsLayer("s1"));
    EXPECT_TRUE(cache.holdsLayer("s10"));
    cache.remove("s1");
    EXPECT_EQ(notices, 1) << "nothing left to remove, nothing to tell";
}

}  // namespace
}  // namespace vd
