// The README's examples: every file of examples/ is shown in it whole, and the
// commands it shows give the output it shows when run as it says.
#include <set>
#include <sstream>

#include "e2e_support.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

const fs::path SourceDir = TELVIX_SOURCE_DIR;

// The blocks of the README marked "<!-- example: PATH -->", by PATH: the lines
// between the fence after the mark and the closing fence.
std::map<std::string, std::string> ReadmeExamples() {
  std::map<std::string, std::string> examples;
  std::istringstream in(ReadBytes(SourceDir / "README.md"));
  const std::string mark = "<!-- example: ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(mark, 0) != 0) continue;
    const std::string path = line.substr(mark.size(), line.find(" -->") - mark.size());
    std::string fence;
    std::getline(in, fence);
    EXPECT_EQ(fence.rfind("```", 0), 0u) << "no fence after the mark of " << path;
    std::string& text = examples[path];
    for (std::string body; std::getline(in, body) && body != "```";) text += body + "\n";
  }
  return examples;
}

TEST(ReadmeTest, ShowsEveryExampleFileWhole) {
  const auto examples = ReadmeExamples();
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(SourceDir / "examples")) {
    files.insert("examples/" + entry.path().filename().string());
  }
  std::set<std::string> shown;
  for (const auto& [path, text] : examples) {
    shown.insert(path);
    EXPECT_EQ(text, ReadBytes(SourceDir / path)) << path;
  }
  EXPECT_EQ(shown, files);
}

// Runs the README's commands in a directory of the fixture that holds a copy of
// examples/, so that the relative paths they name are the same.
class ReadmeRunTest : public TelvixTest {
 protected:
  void SetUp() override {
    TelvixTest::SetUp();
    if (OnWindows()) GTEST_SKIP() << "telvix-dump runs natively; the README's runs are Linux's";
    fs::copy(SourceDir / "examples", Root / "examples");
    fs::copy_file(SourceDir / "examples/Telvix.ini", Bin / "Telvix.ini");
    // The example simulation file, with a journal so that the reads can be seen.
    const fs::path sim = Root / "examples/simulation.txt";
    WriteBytes(sim, "journal " + Journal.string() + "\n" + ReadBytes(sim));
    Env["TMACCESS_SIM"] = "examples/simulation.txt";
  }

  // The time string of the journal's reads, which must all agree.
  std::string RequestTime() const {
    std::set<std::string> times;
    for (const std::string& line : JournalLines()) {
      const std::size_t at = line.find(" time=\"");
      if (at != std::string::npos) {
        times.insert(line.substr(at + 7, line.find('"', at + 7) - at - 7));
      }
    }
    EXPECT_EQ(times.size(), 1u);
    return times.empty() ? "" : *times.begin();
  }
};

TEST_F(ReadmeRunTest, TheQuickStartSnapshotShowsAsTheReadmeSays) {
  const TRunResult run = Run({"snapshot", "14:30:00:25:12:2023"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stdout;
  EXPECT_EQ(RequestTime(), "25.12.2023 14:30:00");

  const TRunResult dump = RunDump({"--ini", "examples/Telvix.ini", "snapshot"});
  EXPECT_EQ(dump.ExitCode, 0) << dump.Stderr;
  EXPECT_EQ(dump.Stdout, ReadBytes(SourceDir / "examples/snapshot.txt"));
}

TEST_F(ReadmeRunTest, CheckConfigReportsWhatTheReadmeShows) {
  const TRunResult dump = RunDump({"--check-config", "examples/Telvix.ini"});
  EXPECT_EQ(dump.ExitCode, 0) << dump.Stderr;
  EXPECT_EQ(dump.Stdout, ReadBytes(SourceDir / "examples/check-config.txt"));
}

// The command lines of the README's table, with the moment each asks for.
struct TCommandExample {
  const char* Shown;  // as the README writes it
  std::vector<std::string> Args;
  const char* Time;  // what reaches the server
};

TEST_F(ReadmeRunTest, CommandLineExamplesAskForTheMomentTheReadmeNames) {
  const std::string readme = ReadBytes(SourceDir / "README.md");
  const TCommandExample examples[] = {
      {"`Telvix /srv/telvix/out 08:00:00:01:03:2024`",
       {"out", "08:00:00:01:03:2024"},
       "01.03.2024 08:00:00"},
      {"`Telvix.exe D:\\Exchange 14:30:00:25:12:2023`",
       {"out", "14:30:00:25:12:2023"},
       "25.12.2023 14:30:00"},
      {"`Telvix.exe D:\\Exchange`", {"out"}, ""},
  };
  for (const TCommandExample& example : examples) {
    SCOPED_TRACE(example.Shown);
    EXPECT_NE(readme.find(example.Shown), std::string::npos);
    if (*example.Time) {
      EXPECT_NE(readme.find(example.Time), std::string::npos);
    }
    fs::remove(Journal);
    const TRunResult run = Run(example.Args);
    EXPECT_EQ(run.ExitCode, 0) << run.Stdout;
    EXPECT_EQ(ReadBytes(Out / "TYPE"), OkBytes());
    EXPECT_EQ(RequestTime(), example.Time);
  }
}

// The README's example of the error message is what a malformed address
// prints, but for the offset (and the module's name on Linux).
TEST_F(TelvixTest, TheErrorMessageExampleIsWhatAMalformedAddressPrints) {
  const std::string readme = ReadBytes(SourceDir / "README.md");
  const std::string head = "    Exception EConvertError in module Telvix.exe at ";
  const std::size_t at = readme.find(head);
  ASSERT_NE(at, std::string::npos);
  std::istringstream lines(readme.substr(at));
  std::string first;
  std::string second;
  std::getline(lines, first);
  std::getline(lines, second);
  ASSERT_EQ(second.rfind("    '", 0), 0u) << second;
  const std::string field = second.substr(5, second.find('\'', 5) - 5);

  WriteIni("[Server]\r\nServerName=tm1\r\n[.TI]\r\nP=10:" + field + ":3\r\n");
  const TRunResult result = Run({Out.string()});

  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EConvertError", ProgramName(), second.substr(4));
}

}  // namespace
}  // namespace e2e
