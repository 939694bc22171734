// The selection and stroke stores: who is told of a clear, what a removal keeps, the placement
// test of alpha channels, and the colour sampler's newest-refresh-wins composite.
#include "state/library/composite_color_sampler.h"
#include "engine/selection/live_mask_stroke_cache.h"
#include "engine/selection/quick_selection_classic_cache.h"
#include "engine/selection/upright_placement.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QCoroTimer>
#include <QTimer>

#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>

namespace vd {
namespace {

TEST(LiveMaskStrokeCacheTest, OnlyClearsThatDropStrokesAreHeard) {
    LiveMaskStrokeCache& cache = LiveMaskStrokeCache::instance();
    // The store is shared by the whole process, so strokes from elsewhere are dropped before
    // anyone listens.
    cache.clear();
    int notices = 0;
    // Declared after the counter it writes to, so it is destroyed first.
    const Subscription heard = cache.addListener([&] { ++notices; });
    // The store is empty, so neither this clear nor the next drops anything and no notice is due.
    cache.clear();
    cache.clearLayer("layer");
    EXPECT_EQ(notices, 0);
    cache.add(channelStrokeKey("alpha"), LiveMaskStrokeGroup{{QPointF(1, 2)}, 8, false});
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(cache.hasStrokes("__channel__alpha"));
    // The store holds strokes now, but none under this key, so the count stays at 1.
    cache.clearLayer("layer");
    EXPECT_EQ(notices, 1);
    cache.clearLayer("__channel__alpha");
    EXPECT_EQ(notices, 2);
    EXPECT_FALSE(cache.hasStrokes("__channel__alpha"));
}

TEST(QuickSelectionClassicCacheTest, RemovalKeepsAPendingPreparation) {
    QuickSelectionClassicCache& cache = QuickSelectionClassicCache::instance();
    // Only the address matters, as the key.
    const int buffer = 0;
    cache.put(&buffer, {});
    cache.markPending(&buffer);
    cache.remove(&buffer);
    EXPECT_FALSE(cache.get(&buffer));
    EXPECT_TRUE(cache.isPending(&buffer));
    // A full clear drops the pending mark too, which also keeps this local's address from staying
    // in the shared cache.
    cache.clear();
    EXPECT_FALSE(cache.isPending(&buffer));
}

TEST(UprightPlacementTest, RotatedMirroredAndScaledPlacements) {
    glm::dmat4 rotated(1.0);
    // The first index of a glm matrix is the column, so these two lines send the x axis along y.
    rotated[0][0] = 0;
    rotated[0][1] = 1;
    glm::dmat4 mirrored(1.0);
    mirrored[0][0] = -1;
    const glm::dmat4 scaled = glm::scale(glm::translate(glm::dmat4(1.0), glm::dvec3(30, 40, 0)), glm::dvec3(2, 2, 1));
    EXPECT_FALSE(isUprightPlacement(rotated));
    EXPECT_FALSE(isUprightPlacement(mirrored));
    EXPECT_TRUE(isUprightPlacement(scaled));
}

// Flattens that land when the test says, so the order of their endings is the test's.
struct ControlledFlatten {
    // Entry i of images and of fail belongs to the i-th call, so both must be filled before the
    // calls begin.
    std::vector<QImage> images;
    std::vector<bool> fail;
    std::vector<std::shared_ptr<bool>> released;
    // Counts failures as well as results.
    int ended = 0;

    // The returned function points back at this object, which must outlive whoever holds it.
    CompositeColorSampler::Flatten function() {
        return [this](EditorDocumentState) -> Task<QImage> {
            // Taken before the first wait, so calls are numbered in the order they start and the
            // test finds released[i] at once.
            const std::size_t index = released.size();
            auto gate = std::make_shared<bool>(false);
            released.push_back(gate);
            // A gate nobody opens ends the wait after 20 seconds, and the flatten then goes on as
            // if released.
            QDeadlineTimer cap(20'000);
            while (!*gate && !cap.hasExpired()) {
                QTimer wait;
                wait.setSingleShot(true);
                wait.start(1);
                // Waiting on a timer hands control back to the event loop; a busy loop would block
                // the thread on which the test opens the gate.
                co_await qCoro(wait).waitForTimeout();
            }
            ++ended;
            if (fail[index]) throw std::runtime_error("flatten failed");
            co_return images[index];
        };
    }
};

QImage solid(QRgb argb) {
    QImage image(2, 1, QImage::Format_RGBA8888_Premultiplied);
    // fromRgba keeps the alpha, which the QColor constructor from a QRgb ignores. The fill then
    // stores premultiplied bytes, so half-transparent red is held as about 128.
    image.fill(QColor::fromRgba(argb));
    return image;
}

// Returns without a sign when the 20 seconds run out, so callers check the state afterwards.
void spinUntil(const std::function<bool()>& done) {
    QDeadlineTimer cap(20'000);
    while (!done() && !cap.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(CompositeColorSamplerTest, TheNewestRefreshWinsAndFailuresKeepTheLastComposite) {
    ControlledFlatten flatten;
    // Opaque blue for the older call and half-transparent red for the newer, so the bytes checked
    // below tell which one won. The green image belongs to the call that fails.
    flatten.images = {solid(0xff0000ff), solid(0x80ff0000), solid(0xff00ff00)};
    flatten.fail = {false, false, true};
    CompositeColorSampler sampler([] { return EditorDocumentState{}; }, flatten.function());
    sampler.refreshComposite();
    sampler.refreshComposite();
    EXPECT_EQ(sampler.generation(), 2);
    *flatten.released[1] = true;  // the newer lands first
    spinUntil([&] { return sampler.composite().has_value(); });
    ASSERT_TRUE(sampler.composite());
    *flatten.released[0] = true;  // the older lands late: dropped
    spinUntil([&] { return flatten.ended == 2; });
    // ended rises just before the flatten returns or throws, so the loop runs once more to let the
    // sampler deal with the outcome.
    QCoreApplication::processEvents();
    const StraightComposite& composite = *sampler.composite();
    EXPECT_EQ(composite.size, QSize(2, 1));
    // Straight bytes: half-transparent red stays full red.
    EXPECT_EQ(std::uint8_t(composite.rgba[0]), 255);
    EXPECT_EQ(std::uint8_t(composite.rgba[3]), 128);
    sampler.refreshComposite();
    *flatten.released[2] = true;
    // A copy, because composite refers to the sampler's own value. The opened gate has no effect
    // until the loop runs, so these are still the old bytes.
    const QByteArray before = composite.rgba;
    spinUntil([&] { return flatten.ended == 3; });
    QCoreApplication::processEvents();
    EXPECT_EQ(sampler.composite()->rgba, before);
}

}  // namespace
}  // namespace vd
