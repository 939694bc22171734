// The main of a benchmark that draws with the 3D renderer, which needs an X display (Xvfb): the
// application, the display check, and Google Benchmark run through the program's own reporter.
#pragma once

#include "services/showcase/renderer/showcase_viewer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace vd {

template <class Reporter, class Application = QGuiApplication>
int runDisplayBenchmarks(int argc, char** argv, const char* name) {
    Application app(argc, argv);
    if (!showcaseDisplayAvailable()) {
        std::fprintf(stderr, "%s needs an X display (run under Xvfb)\n", name);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace vd
