// A whole snapshot of 100,000 analog and 100,000 status points: the built
// Telvix against the stand-in library, run as a scheduler runs it, next to
// the floor program that makes only the same one-record write requests.
// Reports wall time and peak memory of both, and their ratio.
// Usage: telvix_snapshot_bench [RUNS] [ANALOG] [STATUS]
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

std::string MakeIni(long analog, long status) {
  std::string text = "[Server]\r\nServerName=bench-server\r\n[.TI]\r\n";
  for (long i = 0; i < analog; ++i) {
    text += "TI" + std::to_string(i) + "=1:" + std::to_string(i / 1000) + ":" +
            std::to_string(i % 1000) + "\r\n";
  }
  text += "[.TS]\r\n";
  for (long i = 0; i < status; ++i) {
    text += "TS" + std::to_string(i) + "=2:" + std::to_string(i / 1000) + ":" +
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

TSample Median(std::vector<TSample> samples) {
  std::sort(samples.begin(), samples.end(),
            [](const TSample& a, const TSample& b) { return a.Seconds < b.Seconds; });
  return samples[samples.size() / 2];
}

double Fastest(const std::vector<TSample>& samples) {
  double best = samples.front().Seconds;
  for (const TSample& s : samples) best = std::min(best, s.Seconds);
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
  const long analog = argc > 2 ? std::atol(argv[2]) : 100000;
  const long status = argc > 3 ? std::atol(argv[3]) : 100000;

  const fs::path root = fs::temp_directory_path() / ("telvix-snapshot-" + std::to_string(getpid()));
  const fs::path bin = root / "bin";
  const fs::path out = root / "out";
  const fs::path floorOut = root / "floor";
  fs::create_directories(bin);
  fs::create_directories(out);
  fs::create_directories(floorOut);
  fs::copy_file(TELVIX_EXE, bin / "Telvix");
  fs::copy_file(TMACCESS_LIB, bin / fs::path(TMACCESS_LIB).filename());
  std::ofstream(bin / "Telvix.ini", std::ios::binary) << MakeIni(analog, status);

  const std::vector<std::string> telvix = {(bin / "Telvix").string(), out.string()};
  const std::vector<std::string> floor = {WRITE_FLOOR_EXE, floorOut.string(),
                                          std::to_string(analog), std::to_string(status)};
  RunOnce(telvix);  // warm the page cache and the file system once
  RunOnce(floor);
  std::vector<TSample> telvixSamples, floorSamples;
  for (int i = 0; i < runs; ++i) {  // interleaved, so drift hits both alike
    telvixSamples.push_back(RunOnce(telvix));
    floorSamples.push_back(RunOnce(floor));
  }
  if (fs::file_size(out / "TI") != static_cast<std::uintmax_t>(4 + 4 * analog) ||
      fs::file_size(out / "TS") != static_cast<std::uintmax_t>(1 + status)) {
    std::fprintf(stderr, "Telvix left data files of the wrong size\n");
    return 1;
  }
  fs::remove_all(root);

  const TSample t = Median(telvixSamples);
  const TSample f = Median(floorSamples);
  std::printf("snapshot of %ld analog and %ld status points, %d runs each\n", analog, status, runs);
  std::printf("%-22s %10s %10s %12s\n", "", "median s", "fastest s", "peak KiB");
  std::printf("%-22s %10.3f %10.3f %12ld\n", "Telvix", t.Seconds, Fastest(telvixSamples),
              t.PeakKiB);
  std::printf("%-22s %10.3f %10.3f %12ld\n", "write floor", f.Seconds, Fastest(floorSamples),
              f.PeakKiB);
  std::printf("ratio of medians: %.2f\n", t.Seconds / f.Seconds);
  return 0;
}
