// Goal lines a benchmark collects while it runs and prints after Google Benchmark's table, so
// each goal reads as one line from one run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vd {

inline std::vector<std::string>& goalLines() {
    static std::vector<std::string> lines;
    return lines;
}

void goal(const char* format, auto... values) {
    char line[512];
    std::snprintf(line, sizeof line, format, values...);
    goalLines().emplace_back(line);
}

class GoalReporter : public benchmark::ConsoleReporter {
  public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const std::string& line : goalLines()) std::printf("%s\n", line.c_str());
    }
};

}  // namespace vd
