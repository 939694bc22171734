// A lazily made image: made once for all the threads that ask at once, and a failed make tried
// again by the next ask.
#include "framework/canvas/lazy_image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vd {
namespace {

TEST(LazyImage, ThreadsAskingAtOnceShareOneMake) {
    std::atomic<int> makes = 0;
    const LazyImage lazy([&makes] {
        ++makes;
        QImage image(4, 4, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::red);
        return image;
    });
    std::vector<qint64> keys(8);
    std::vector<std::thread> readers;
    for (qint64& key : keys) readers.emplace_back([&lazy, &key] { key = lazy.get().cacheKey(); });
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(makes, 1);
    for (const qint64 key : keys) EXPECT_EQ(key, keys.front()) << "every reader holds the same pixels";
}

TEST(LazyImage, AMakeThatThrowsIsTriedAgain) {
    int tries = 0;
    const LazyImage lazy([&tries] {
        if (++tries == 1) throw std::runtime_error("Out of memory for a backdrop snapshot");
        return QImage(2, 2, QImage::Format_RGBA8888_Premultiplied);
    });
    EXPECT_THROW(static_cast<void>(lazy.get()), std::runtime_error);
    EXPECT_EQ(lazy.get().size(), QSize(2, 2));
    EXPECT_EQ(tries, 2);
}

}  // namespace
}  // namespace vd
