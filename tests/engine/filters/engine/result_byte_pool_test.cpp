/*
 * Checks a pool that recycles large byte buffers for filter results: which buffers it keeps, when
 * it hands them out again, and that pixels still on show are left alone. Reuse is recognised by
 * comparing data addresses, so an address is noted before its buffer is given away.
 */
#include "engine/filters/engine/result_byte_pool.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vd {
namespace {

constexpr qsizetype kLarge = ResultBytePool::kMinPooledBytes;

TEST(ResultBytePool, KeepsOnlyLargeUnsharedBuffersWithinItsCap) {
    struct Case {
        const char* what;
        qsizetype size;
        bool shared;
        std::int64_t held;
    };
    const Case cases[] = {
        {"large", kLarge, false, kLarge},
        {"small", kLarge - 1, false, 0},
        {"shared", kLarge, true, 0},
        {"above the cap", qsizetype(ResultBytePool::kMaxHeldBytes) + 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultBytePool pool;
        QByteArray bytes(c.size, Qt::Uninitialized);
        // A second QByteArray on the same data makes the buffer shared, and other lives past give,
        // so the pool meets it in that state.
        const QByteArray other = c.shared ? bytes : QByteArray();
        pool.give(std::move(bytes));
        EXPECT_EQ(pool.heldBytes(), c.held);
    }
}

TEST(ResultBytePool, HandsABufferBackOnlyAtItsSizeAndLetsTheOldestGoAtTheCap) {
    ResultBytePool pool;
    QByteArray first(kLarge, Qt::Uninitialized);
    const char* firstData = first.constData();
    pool.give(std::move(first));
    EXPECT_NE(pool.take(kLarge + 4).constData(), firstData);
    EXPECT_EQ(pool.take(kLarge).constData(), firstData);
    EXPECT_EQ(pool.heldBytes(), 0);

    // Two halves fill the cap, so the third buffer pushes out the oldest: half + kLarge stays
    // held, and a request for half gets the middle one.
    const qsizetype half = qsizetype(ResultBytePool::kMaxHeldBytes / 2);
    QByteArray oldest(half, Qt::Uninitialized), middle(half, Qt::Uninitialized), newest(kLarge, Qt::Uninitialized);
    const char* middleData = middle.constData();
    pool.give(std::move(oldest));
    pool.give(std::move(middle));
    pool.give(std::move(newest));
    EXPECT_EQ(pool.heldBytes(), half + kLarge);
    EXPECT_EQ(pool.take(half).constData(), middleData);
}

// A filter result's buffer serves the next result of its size once the image has gone, and is
// never written while an image still shows it.
TEST(ResultBytePool, AFilterResultIsReusedOnlyOnceItsImageHasGone) {
    const BandWriter fill = [](const BandSlice& slice, std::uint8_t* into) {
        std::memset(into, slice.start % 251, std::size_t(slice.end - slice.start) * slice.width * 4);
    };
    QImage source(1024, 1024, QImage::Format_RGBA8888_Premultiplied);
    source.fill(Qt::transparent);
    const auto run = [&] { return test::settle(runPixelateBands(source, 0, FilterRunContext::never(), fill, 4)); };
    QImage kept = run();
    // copy() duplicates the pixels, so it can vouch for the contents without keeping the first
    // buffer in use.
    const QImage copy = kept.copy();
    const uchar* keptBits = kept.constBits();
    const QImage beside = run();
    EXPECT_NE(beside.constBits(), keptBits);
    EXPECT_EQ(kept, copy);
    // Dropping the last image on the buffer frees it for the next run; beside still holds its own,
    // so the first address comes back.
    kept = QImage();
    const QImage next = run();
    EXPECT_EQ(next.constBits(), keptBits);
    EXPECT_EQ(next, copy);
}

}  // namespace
}  // namespace vd
