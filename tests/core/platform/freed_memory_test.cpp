// Handing freed memory back from several threads at once in a fresh process on the program's
// allocator, each thread then ending, as the program's workers do after a burst.
#include "core/platform/freed_memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(FreedMemory, ManyThreadsAtOnceInAFreshProcessLeaveItRunning) {
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::atomic<bool> go{false};
            std::vector<std::thread> threads;
            for (int i = 0; i < 8; ++i)
                threads.emplace_back([&] {
                    while (!go.load()) std::this_thread::yield();
                    releaseFreedMemory();
                });
            go = true;
            for (std::thread& thread : threads) thread.join();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "round " << round << ": " << (WIFSIGNALED(status) ? ::strsignal(WTERMSIG(status)) : "exit status");
    }
}

}  // namespace
}  // namespace vd
