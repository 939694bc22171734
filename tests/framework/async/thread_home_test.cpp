// Results and callbacks that belong to the awaiting thread are destroyed there, and the
// coroutine-local context survives awaiting work on other threads.
#include "framework/async/serial_queue.h"
#include "framework/async/worker_pool.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace vd {
namespace {

// Counts where the instances that still own their state are destroyed; moved-from shells
// may be dropped anywhere.
struct DestructionSites {
    std::thread::id home = std::this_thread::get_id();
    std::atomic<int> atHome{0};
    std::atomic<int> elsewhere{0};
};

class Witness {
  public:
    explicit Witness(std::shared_ptr<DestructionSites> sites) : _sites(std::move(sites)) {}
    Witness(const Witness&) = default;
    Witness(Witness&& other) noexcept : _sites(std::move(other._sites)) {}
    Witness& operator=(const Witness&) = default;
    Witness& operator=(Witness&& other) noexcept {
        _sites = std::move(other._sites);
        return *this;
    }
    ~Witness() {
        if (_sites) (std::this_thread::get_id() == _sites->home ? _sites->atHome : _sites->elsewhere).fetch_add(1);
    }

  private:
    std::shared_ptr<DestructionSites> _sites;
};

void spinFor(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(ThreadHome, SubmitDestroysTheCallbackAndTheOutcomeOnTheCallingThread) {
    auto sites = std::make_shared<DestructionSites>();
    int delivered = 0;
    {
        QObject receiver;
        auto gone = std::make_unique<QObject>();
        SerialQueue queue;
        for (int i = 0; i < 20; ++i) {
            queue.submit([sites] { return Witness(sites); }, &receiver,
                         [witness = Witness(sites), &delivered](Outcome<Witness>) { ++delivered; });
            // Its receiver goes before the answer comes: nothing is called, but it still ends at home.
            queue.submit([sites] { return Witness(sites); }, gone.get(),
                         [witness = Witness(sites), &delivered](Outcome<Witness>) { ++delivered; });
        }
        gone.reset();
        spinFor(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(delivered, 20);
    EXPECT_EQ(sites->elsewhere.load(), 0);
    EXPECT_GE(sites->atHome.load(), 80);
}

TEST(ThreadHome, AnAwaitedResultIsDestroyedOnTheAwaitingThread) {
    auto sites = std::make_shared<DestructionSites>();
    SerialQueue queue;
    auto flow = [](SerialQueue& queue, std::shared_ptr<DestructionSites> sites) -> Task<int> {
        int received = 0;
        // Named, not temporaries inside co_await: GCC 12 destroys those twice.
        auto job = [sites] { return Witness(sites); };
        for (int i = 0; i < 20; ++i) {
            Task<Witness> pending = queue.run(job);
            Witness witness = co_await pending;
            ++received;
        }
        co_return received;
    };
    EXPECT_EQ(QCoro::waitFor(flow(queue, sites)), 20);
    spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(sites->elsewhere.load(), 0);
    EXPECT_EQ(sites->atHome.load(), 20);
}

const AsyncSlot<std::string> requestScope{"none"};

TEST(ThreadHome, TheCoroutineContextHoldsAcrossWorkerPoolAndSerialQueueAwaits) {
    SerialQueue queue;
    auto flow = [](SerialQueue& queue) -> Task<std::string> {
        std::string seen;
        Task<QByteArray> fromPool = WorkerPool::shared().run([](QByteArray in) { return in; }, "x");
        co_await fromPool;
        seen += requestScope.get() + ",";
        Task<int> fromQueue = queue.run([] { return 1; });
        co_await fromQueue;
        seen += requestScope.get();
        co_return seen;
    };
    Task<std::string> task = [&] {
        AsyncScope scope(requestScope, std::string("english"));
        return flow(queue);
    }();
    EXPECT_EQ(requestScope.get(), "none");
    EXPECT_EQ(QCoro::waitFor(task), "english,english");
}

}  // namespace
}  // namespace vd
