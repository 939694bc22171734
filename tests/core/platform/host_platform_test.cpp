// The processor count as the operating system reports it, checked against Python's view.
#include "core/platform/host_platform.h"

#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <string>

namespace vd {
namespace {

TEST(HostPlatform, ProcessorsAsTheSystemReportsThem) {
    const std::string usable = test::runPython("import os; print(len(os.sched_getaffinity(0)), end='')");
    EXPECT_EQ(std::to_string(HostPlatform::numberOfProcessors()), usable);
    EXPECT_GE(HostPlatform::numberOfProcessors(), 1);
}

}  // namespace
}  // namespace vd
