/*
 * Runs the paged stock search against a fake client that logs its requests and can be told to wait
 * or fail. The notifier turns a submitted query into a page request, loadMore appends the next
 * page, and a provider change repeats the current query. The tests compare the published state
 * with the log, so a request that should not have been sent shows up as well.
 */
#include "state/library/stock_search_notifier.h"
#include "services/backend/parse_exception.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

namespace vd {
namespace {

using namespace std::chrono_literals;

// The log holds these as numbers: 0 is pexels, 1 is unsplash.
enum class Source { pexels, unsplash, pixabay };
using StockSearch = StockSearchNotifier<Source, std::string>;

struct FakeClient {
    std::vector<std::string> asked;
    bool fail = false;
    std::chrono::milliseconds delay{0};

    StockSearch::Search search() {
        return [this](Source source, std::string query, int page) -> Task<StockSearchPage<std::string>> {
            // Logged before the wait, so a request whose answer is later ignored still counts.
            asked.push_back(std::to_string(static_cast<int>(source)) + ":" + query + ":" + std::to_string(page));
            if (delay.count() > 0) co_await QCoro::sleepFor(delay);
            if (fail) throw ParseException(0, -1, "Request timed out");
            // Page 1 reports that more follows and page 2 does not, which is what stops the third
            // loadMore below.
            co_return StockSearchPage<std::string>{{query + std::to_string(page)}, page, page < 2};
        };
    }
};

TEST(StockSearchNotifier, SearchesPagesAndIgnoresStaleAnswers) {
    FakeClient client;
    const NotifierProvider<StockSearch> search(
        [&] { return std::make_unique<StockSearch>(client.search(), Source::unsplash); });
    ProviderContainer container;
    auto& notifier = container.notifier(search);

    QCoro::waitFor(notifier.submit("   "));
    EXPECT_TRUE(client.asked.empty()) << "blanks only reset";

    QCoro::waitFor(notifier.submit(" cats "));
    EXPECT_EQ(container.read(search).photos, std::vector<std::string>{"cats1"});
    QCoro::waitFor(notifier.loadMore());
    EXPECT_EQ(container.read(search).photos, (std::vector<std::string>{"cats1", "cats2"}));
    EXPECT_FALSE(container.read(search).hasMore);
    QCoro::waitFor(notifier.loadMore());
    EXPECT_EQ(client.asked.size(), 2u) << "no more pages: nothing asked";

    client.delay = 30ms;
    auto running = notifier.submit("dogs");
    notifier.setProvider(Source::pexels);  // starts "dogs" again with the new provider
    QCoro::waitFor(running);
    // The running task belongs to the first search, so the restarted one gets its own time to
    // finish: 60 ms against a delay of 30. A single dogs1 then shows that the stale answer was not
    // added to the new one.
    QCoro::waitFor(QCoro::sleepFor(60ms));
    EXPECT_EQ(container.read(search).provider, Source::pexels);
    EXPECT_EQ(container.read(search).photos, std::vector<std::string>{"dogs1"});
    EXPECT_EQ(client.asked.back(), "0:dogs:1");

    client.delay = 0ms;
    client.fail = true;
    QCoro::waitFor(notifier.submit("birds"));
    EXPECT_EQ(container.read(search).error, "Network error. Check your connection and try again.");
    EXPECT_FALSE(container.read(search).isLoading);
}

TEST(StockSearchNotifier, SeedsOnlyOnce) {
    FakeClient client;
    const NotifierProvider<StockSearch> search(
        [&] { return std::make_unique<StockSearch>(client.search(), Source::unsplash); });
    ProviderContainer container;
    auto& notifier = container.notifier(search);
    notifier.seedQuery("sky");
    notifier.clear();
    // Clearing does not make room for a second seed: sea is never asked for.
    notifier.seedQuery("sea");
    QCoro::waitFor(QCoro::sleepFor(5ms));
    EXPECT_EQ(client.asked, std::vector<std::string>{"1:sky:1"});
}

}  // namespace
}  // namespace vd
