// Reading the configuration must stay linear in the number of points: the
// configuration step over files of 1,000 to 100,000 points, with a fitted
// complexity at the end of the report.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/configuration.h"

namespace {

// Half the points analog, half status; every tenth name repeats an earlier
// one in another case, so the first-key-of-that-name look-ups are exercised.
std::string MakeIni(int64_t points) {
  std::string text = "[Server]\r\nServerName=tm1\r\n";
  for (const char* section : {"[.TI]\r\n", "[.TS]\r\n"}) {
    text += section;
    for (int64_t i = 0; i < points / 2; ++i) {
      const std::string name =
          i % 10 == 9 ? "POINT" + std::to_string(i - 1) : "point" + std::to_string(i);
      text += name + "=" + std::to_string(i % 7) + ":" + std::to_string(i % 65536) + ":" +
              std::to_string(i) + "\r\n";
    }
  }
  return text;
}

void BM_ReadConfiguration(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("telvix-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Two copies, read in turn, so that every iteration parses a file afresh;
  // the names carry the size so that no parse of another size is reused.
  const std::string text = MakeIni(state.range(0));
  const std::string size = std::to_string(state.range(0));
  const std::string paths[2] = {(dir / ("a" + size + ".ini")).string(),
                                (dir / ("b" + size + ".ini")).string()};
  for (const auto& path : paths) std::ofstream(path, std::ios::binary) << text;

  int turn = 0;
  for (auto _ : state) {
    TRunValues run;
    run.IniPath = paths[turn ^= 1];
    ReadConfiguration(run);
    benchmark::DoNotOptimize(run.TIAdr.data());
    if (run.TICount + run.TSCount != state.range(0)) state.SkipWithError("wrong point count");
  }
  state.SetComplexityN(state.range(0));
  state.counters["time_per_point"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_ReadConfiguration)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
