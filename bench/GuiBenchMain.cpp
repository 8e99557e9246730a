// main() of the benchmarks that open or generate projects: they run as the designer
// runs (see BenchApplication.h); "--headless" gives the figure without text layout.
#include "BenchApplication.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    const bool headless = benchapp::TakeHeadlessFlag(argc, argv);
    const auto app = benchapp::MakeApplication(argc, argv, headless);
    benchmark::AddCustomContext("application", benchapp::Mode(headless));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
