/*
 * Runs a function on another thread through runIsolated and checks that its value or its exception
 * reaches the awaiting caller. The byte array goes in as an argument and comes back as the result,
 * while the thread's identity and name are recorded through captured references.
 */
#include "core/isolate/run_isolated.h"

#include <gtest/gtest.h>

#include <QThread>

#include <pthread.h>

#include <array>
#include <stdexcept>

namespace vd {
namespace {

std::string currentThreadName() {
    std::array<char, 16> name{};
    // Linux needs room for 16 bytes here, the terminating zero included; a shorter buffer makes
    // the call fail.
    pthread_getname_np(pthread_self(), name.data(), name.size());
    return name.data();
}

TEST(RunIsolated, ComputesOffTheUiThreadAndResumesOnIt) {
    QThread* ui = QThread::currentThread();
    QThread* ranOn = nullptr;
    std::string nameWhileRunning;
    // waitFor keeps the event loop running until the task is done, so the captured locals are
    // still alive while the other thread writes them and are read after it has finished.
    const QByteArray result = QCoro::waitFor(runIsolated(
        [&ranOn, &nameWhileRunning](QByteArray input) {
            ranOn = QThread::currentThread();
            nameWhileRunning = currentThreadName();
            std::reverse(input.begin(), input.end());
            return input;
        },
        QByteArray("abc"), "sky-bake-for-showcase"));
    EXPECT_EQ(result, "cba");
    EXPECT_NE(ranOn, ui);
    EXPECT_EQ(nameWhileRunning, "sky-bake-for-sh");  // Linux keeps 15 bytes
    EXPECT_EQ(QThread::currentThread(), ui);
}

TEST(RunIsolated, ErrorsComeBackToTheCaller) {
    // Caught inside a coroutine: QCoro::waitFor does not carry exceptions out.
    auto flow = []() -> Task<std::string> {
        try {
            co_await runIsolated([](QByteArray) -> QByteArray { throw std::runtime_error("bake failed"); }, {},
                                 "failing-bake");
        } catch (const std::runtime_error& error) {
            co_return error.what();
        }
        co_return "no error";
    };
    EXPECT_EQ(QCoro::waitFor(flow()), "bake failed");
}

}  // namespace
}  // namespace vd
