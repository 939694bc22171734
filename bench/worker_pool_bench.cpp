// Worker pool costs: a byte job's round trip through the event loop (against a plain
// promise hand-off on the same pool) and parallelFor's overhead (against a serial loop).
#include "framework/async/worker_pool.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <cstdio>
#include <future>
#include <map>
#include <string>

namespace {

// Times a byte job through the pool and a small loop body, each beside a cheaper peer doing the
// same work, so that the ratio shows the overhead alone. Both round trips invert the same 64
// bytes, and both loops store i * 3 into a vector. The reporter gathers each run's real time by
// name as it comes in and divides the pairs at the end, so the names it looks up must match the
// registered functions and arguments.
vd::WorkerPool& pool() {
    return vd::WorkerPool::shared();
}

QByteArray invert(QByteArray bytes) {
    for (char& byte : bytes) byte = static_cast<char>(~byte);
    return bytes;
}

// Awaited from a coroutine on a running event loop, as the UI thread does.
void BM_RunRoundTrip(benchmark::State& state) {
    const QByteArray input(64, 'x');
    auto awaitAll = [&]() -> QCoro::Task<> {
        for (auto _ : state) benchmark::DoNotOptimize(co_await pool().run(invert, input));
    };
    // Blocks here, turning the event loop, until the coroutine ends. This keeps input and awaitAll
    // alive throughout, which the coroutine needs because it reaches its captures through the
    // lambda object.
    QCoro::waitFor(awaitAll());
}
// The job runs on another thread, so this thread's CPU time would miss it. Real time also adds the
// /real_time suffix that ratio() looks for.
BENCHMARK(BM_RunRoundTrip)->UseRealTime();

void BM_PromiseRoundTrip(benchmark::State& state) {
    const QByteArray input(64, 'x');
    for (auto _ : state) {
        std::promise<QByteArray> done;
        pool().post([&] { done.set_value(invert(input)); });
        benchmark::DoNotOptimize(done.get_future().get());
    }
}
BENCHMARK(BM_PromiseRoundTrip)->UseRealTime();

void BM_ParallelFor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<int> out(count);
    for (auto _ : state) {
        // Each index writes its own element, so the calls need no lock.
        pool().parallelFor(count, [&](int i) { out[i] = i * 3; });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParallelFor)->Arg(1)->Arg(8)->Arg(64)->Arg(1024)->UseRealTime();

void BM_SerialFor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<int> out(count);
    const std::function<void(int)> body = [&](int i) { out[i] = i * 3; };
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) body(i);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SerialFor)->Arg(1)->Arg(8)->Arg(64)->Arg(1024)->UseRealTime();

// Prints each benchmark against its peer once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Aggregate rows such as mean or stddev are left out, so they can't replace a measured
        // time.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) _times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        ratio("BM_RunRoundTrip", "BM_PromiseRoundTrip");
        for (const char* count : {"1", "8", "64", "1024"})
            ratio(std::string("BM_ParallelFor/") + count, std::string("BM_SerialFor/") + count);
    }

  private:
    // BM_ParallelFor/8 is looked up as BM_ParallelFor/8/real_time. Times of 30 and 10 print 3.00;
    // a pair with a benchmark filtered out prints nothing.
    void ratio(const std::string& measured, const std::string& peer) {
        auto a = _times.find(measured + "/real_time");
        auto b = _times.find(peer + "/real_time");
        if (a != _times.end() && b != _times.end() && b->second > 0)
            std::printf("%s / %s = %.2f\n", measured.c_str(), peer.c_str(), a->second / b->second);
    }

    std::map<std::string, double> _times;
};

}  // namespace

int main(int argc, char** argv) {
    // The coroutine benchmark needs an application object for its event loop, so this one is made
    // before any run and outlives them all.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
