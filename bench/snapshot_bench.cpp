// Whole snapshots: the built Telvix against the stand-in library, run as a
// scheduler runs it, alternating with the floor program that makes only the
// same one-record write requests. For 100,000 + 100,000 and 500,000 + 500,000
// points it reports the median wall time of both, their ratio, Telvix's peak
// resident memory, and how the time grows from the smaller to the larger.
// Usage: telvix_snapshot_bench [RUNS] [ANALOG STATUS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TSample {
  double Seconds;
  long PeakKiB;
};

struct TSize {
  long Analog;
  long Status;
};

struct TResult {
  double TelvixMedian;
  double FloorMedian;
  double PairRatioMedian;  // the median of each run's ratio to the floor run beside it
  long TelvixPeakKiB;      // the highest of all runs
  long FloorPeakKiB;
};

// Names are kept short ("I123", "S123") so that 500,000 of them fit in the
// 4 MiB listing of key names and every point is read.
std::string MakeIni(long analog, long status) {
  std::string text = "[Server]\r\nServerName=bench-server\r\n[.TI]\r\n";
  for (long i = 0; i < analog; ++i) {
    text += "I" + std::to_string(i) + "=1:" + std::to_string(i / 1000) + ":" +
            std::to_string(i % 1000) + "\r\n";
  }
  text += "[.TS]\r\n";
  for (long i = 0; i < status; ++i) {
    text += "S" + std::to_string(i) + "=2:" + std::to_string(i / 1000) + ":" +
            std::to_string(i % 1000) + "\r\n";
  }
  return text;
}

// Runs argv to its end; wall time from fork to reaped exit, peak resident set.
TSample RunOnce(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    unsetenv("TMACCESS_SIM");  // the stand-in's default: any server connects
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", args[0].c_str(), status);
    std::exit(1);
  }
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

TResult Measure(TSize size, int runs) {
  const fs::path root = fs::temp_directory_path() / ("telvix-snapshot-" + std::to_string(getpid()));
  const fs::path bin = root / "bin";
  const fs::path out = root / "out";
  const fs::path floorOut = root / "floor";
  fs::remove_all(root);
  fs::create_directories(bin);
  fs::create_directories(out);
  fs::create_directories(floorOut);
  fs::copy_file(TELVIX_EXE, bin / "Telvix");
  fs::copy_file(TMACCESS_LIB, bin / fs::path(TMACCESS_LIB).filename());
  std::ofstream(bin / "Telvix.ini", std::ios::binary) << MakeIni(size.Analog, size.Status);

  const std::vector<std::string> telvix = {(bin / "Telvix").string(), out.string()};
  const std::vector<std::string> floor = {WRITE_FLOOR_EXE, floorOut.string(),
                                          std::to_string(size.Analog), std::to_string(size.Status)};
  RunOnce(telvix);  // warm the page cache and the file system once
  RunOnce(floor);
  std::vector<double> telvixSeconds, floorSeconds, pairRatios;
  TResult result{};
  for (int i = 0; i < runs; ++i) {  // alternating, so drift hits both alike
    const TSample t = RunOnce(telvix);
    const TSample f = RunOnce(floor);
    telvixSeconds.push_back(t.Seconds);
    floorSeconds.push_back(f.Seconds);
    pairRatios.push_back(t.Seconds / f.Seconds);
    result.TelvixPeakKiB = std::max(result.TelvixPeakKiB, t.PeakKiB);
    result.FloorPeakKiB = std::max(result.FloorPeakKiB, f.PeakKiB);
  }
  if (fs::file_size(out / "TI") != static_cast<std::uintmax_t>(4 + 4 * size.Analog) ||
      fs::file_size(out / "TS") != static_cast<std::uintmax_t>(1 + size.Status)) {
    std::fprintf(stderr, "Telvix left data files of the wrong size\n");
    std::exit(1);
  }
  fs::remove_all(root);
  result.TelvixMedian = Median(telvixSeconds);
  result.FloorMedian = Median(floorSeconds);
  result.PairRatioMedian = Median(pairRatios);
  return result;
}

void Print(TSize size, int runs, const TResult& r) {
  std::printf("%ld + %ld points, %d alternating runs\n", size.Analog, size.Status, runs);
  std::printf("  %-12s %10s %12s\n", "", "median s", "peak KiB");
  std::printf("  %-12s %10.4f %12ld\n", "Telvix", r.TelvixMedian, r.TelvixPeakKiB);
  std::printf("  %-12s %10.4f %12ld\n", "write floor", r.FloorMedian, r.FloorPeakKiB);
  std::printf("  ratio of medians %.3f, median of run ratios %.3f\n",
              r.TelvixMedian / r.FloorMedian, r.PairRatioMedian);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  if (runs < 1) return 2;
  if (argc > 3) {
    const TSize size{std::atol(argv[2]), std::atol(argv[3])};
    Print(size, runs, Measure(size, runs));
    return 0;
  }
  const TSize small{100000, 100000};
  const TSize large{500000, 500000};
  const TResult s = Measure(small, runs);
  Print(small, runs, s);
  const TResult l = Measure(large, runs);
  Print(large, runs, l);
  std::printf("growth from %ld + %ld to %ld + %ld points: Telvix %.2fx the time, floor %.2fx\n",
              small.Analog, small.Status, large.Analog, large.Status,
              l.TelvixMedian / s.TelvixMedian, l.FloorMedian / s.FloorMedian);
  return 0;
}
