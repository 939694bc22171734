// Sharing out the rows of a draw's bands: every row goes to exactly one thread.
#include "framework/canvas/kernels/row_claims.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace vd::kernels {
namespace {

// Checks how the rows of several bands are shared out, first step by step on one thread and then
// by eight threads at once. After assign sets each band's range, its owner takes blocks from the
// top with takeFromTop, while helpers take the lower half of the band with the most rows left
// through takeHalfOfMost. Both give nothing once too little is left, which ends the loops of the
// threads.
TEST(RowClaimsTest, TopRowsInOrderAndTheLowerHalfOfTheLargestRest) {
    RowClaims claims(3);
    claims.assign(0, 0, 10);
    claims.assign(1, 10, 40);
    claims.assign(2, 40, 40);

    const auto top = claims.takeFromTop(0, 4);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->band, 0);
    EXPECT_EQ(top->begin, 0);
    EXPECT_EQ(top->end, 4);
    EXPECT_FALSE(claims.takeFromTop(2, 4)) << "an empty band has nothing to take";

    // Band 1 has 30 rows left against 6 in band 0, so its lower half starts at 10 + 15 = 25.
    const auto half = claims.takeHalfOfMost(2);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->band, 1);
    EXPECT_EQ(half->begin, 25);
    EXPECT_EQ(half->end, 40);

    const auto rest = claims.takeFromTop(1, 100);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->begin, 10);
    EXPECT_EQ(rest->end, 25) << "the top stops where the taken half begins";
    EXPECT_FALSE(claims.takeFromTop(1, 1));

    EXPECT_FALSE(claims.takeHalfOfMost(7)) << "band 0 has 6 rows left, fewer than asked for";
    // Rows 4 to 10 of band 0 are just the six asked for, and half of them leaves 7 to 10.
    const auto last = claims.takeHalfOfMost(6);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->band, 0);
    EXPECT_EQ(last->begin, 7);
    EXPECT_EQ(last->end, 10);
}

TEST(RowClaimsTest, OwnersAndHelpersAtOnceTakeEveryRowExactlyOnce) {
    constexpr int kThreads = 8, kBands = 40;
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        RowClaims claims(kBands);
        std::vector<std::pair<int, int>> bands;
        int rows = 0;
        for (int band = 0; band < kBands; ++band) {
            // Heights run from 0 to 89, so empty bands can occur too.
            const int height = int(random() % 90);
            bands.emplace_back(rows, rows + height);
            claims.assign(band, rows, rows + height);
            rows += height;
        }
        std::vector<std::atomic<int>> times(static_cast<std::size_t>(rows));
        const auto mark = [&](const RowClaims::Rows& taken) {
            ASSERT_GE(taken.begin, bands[std::size_t(taken.band)].first);
            ASSERT_LE(taken.end, bands[std::size_t(taken.band)].second);
            for (int row = taken.begin; row < taken.end; ++row) ++times[std::size_t(row)];
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Thread t owns bands t, t + 8, t + 16 and so on, so no band has two owners.
                for (int band = t; band < kBands; band += kThreads) {
                    int next = bands[std::size_t(band)].first;
                    while (const auto taken = claims.takeFromTop(band, 1 + t % 4)) {
                        // Helpers cut only from the bottom, so an owner's blocks stay contiguous.
                        ASSERT_EQ(taken->begin, next) << "the top rows follow on";
                        next = taken->end;
                        mark(*taken);
                    }
                }
                while (const auto taken = claims.takeHalfOfMost(2)) mark(*taken);
            });
        for (std::thread& thread : threads) thread.join();
        // A count of 0 is a lost row, 2 a row handed out twice.
        for (int row = 0; row < rows; ++row) ASSERT_EQ(times[std::size_t(row)].load(), 1) << "row " << row;
    }
}

}  // namespace
}  // namespace vd::kernels
