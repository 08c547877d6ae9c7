#pragma once
// The main() of a benchmark that needs a Qt application (fonts, widgets, event loop): offscreen
// unless a platform is chosen, arguments checked, every benchmark run.

#include <benchmark/benchmark.h>

#include <QtGlobal>

namespace tnx::bench {

template <typename Application>
int RunBenchmarksWith(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tnx::bench
