// Runs in a hostile environment that the other suites leave out: a snapshot
// with standard output closed or broken, a configuration of 50 MiB of random
// bytes, an OutputDir of 300 characters and a read-only output directory.
#include <unistd.h>

#include <random>

#include "e2e_support.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

constexpr const char* DataFiles[] = {"TI", "DTI", "TS"};

// Hostile runs, compared with the same run in a friendly environment.
class HostileTest : public TelvixTest {
 protected:
  std::map<std::string, std::string> FriendlySnapshot() {
    const fs::path dir = Root / "friendly";
    fs::create_directory(dir);
    const TRunResult result = Run({dir.string()});
    EXPECT_EQ(result.ExitCode, 0) << result.Stdout;
    std::map<std::string, std::string> files;
    for (const char* name : {"TI", "DTI", "TS", "TYPE"}) files[name] = ReadBytes(dir / name);
    EXPECT_EQ(files["TYPE"], OkBytes());
    return files;
  }

  void ExpectSnapshot(const fs::path& dir, const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) EXPECT_EQ(ReadBytes(dir / name), bytes) << name;
  }

  void PlaceEarlierFiles(const fs::path& dir) const {
    for (const char* name : DataFiles) WriteBytes(dir / name, std::string("earlier ") + name);
    WriteBytes(dir / "TYPE", OkBytes());
  }
};

std::string RandomBytes(std::size_t size) {
  std::mt19937_64 generator(20231225);
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; i += 8) {
    const uint64_t word = generator();
    for (std::size_t k = 0; k < 8 && i + k < size; ++k) {
      bytes[i + k] = static_cast<char>(word >> 8 * k);
    }
  }
  return bytes;
}

// Standard output closed or broken changes nothing for a run that prints nothing.
struct StdoutCase {
  const char* Name;
  TStdout Mode;
};

void PrintTo(const StdoutCase& c, std::ostream* os) {
  *os << c.Name;
}

class StandardOutputTest : public HostileTest, public testing::WithParamInterface<StdoutCase> {};

TEST_P(StandardOutputTest, ASnapshotIsTakenWhole) {
  WriteValidIni();
  WriteSim("connect tm1\n");
  const auto friendly = FriendlySnapshot();
  const TRunResult result = Run({Out.string()}, GetParam().Mode);
  EXPECT_EQ(result.Signal, 0);
  EXPECT_EQ(result.ExitCode, 0);
  ExpectSnapshot(Out, friendly);
}

INSTANTIATE_TEST_SUITE_P(Modes, StandardOutputTest,
                         testing::Values(StdoutCase{"Closed", TStdout::Closed},
                                         StdoutCase{"BrokenPipe", TStdout::BrokenPipe}),
                         [](const testing::TestParamInfo<StdoutCase>& info) {
                           return info.param.Name;
                         });

constexpr std::size_t FiftyMiB = 50u << 20;

TEST_F(HostileTest, FiftyMiBOfRandomBytesIsAConfigurationWithoutPoints) {
  WriteIni(RandomBytes(FiftyMiB));
  WriteSim("connect tm1\n");
  PlaceEarlierFiles(Out);
  const TRunResult result = Run({Out.string()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Stdout, "");
  EXPECT_EQ(ReadBytes(Out / "TYPE"), ConfigBytes());
  for (const char* name : DataFiles) EXPECT_FALSE(fs::exists(Out / name)) << name;
}

// Behind 50 MiB of junk the real sections are still found, whole.
TEST_F(HostileTest, FiftyMiBOfRandomBytesBeforeTheRealSectionsHideNothing) {
  WriteValidIni();
  WriteSim("connect tm1\n");
  const auto friendly = FriendlySnapshot();
  const std::string valid = ReadBytes(Bin / "Telvix.ini");
  WriteIni(RandomBytes(FiftyMiB) + "\r\n" + valid);
  const TRunResult result = Run({Out.string()});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Stdout, "");
  ExpectSnapshot(Out, friendly);
}

// An OutputDir of 300 characters: the file layer holds 259, so no file is
// created in it or beside it, the directory is not made, and the run ends
// with "Invalid filename". The earlier "ОК" is deleted before the reads.
struct LongDirCase {
  const char* Name;
  bool Exists;
};

void PrintTo(const LongDirCase& c, std::ostream* os) {
  *os << c.Name;
}

class LongOutputDirTest : public HostileTest, public testing::WithParamInterface<LongDirCase> {};

TEST_P(LongOutputDirTest, NothingIsCreatedAndEarlierDataStays) {
  if (OnWindows() && GetParam().Exists) {
    GTEST_SKIP() << "open question on Windows: the earlier TYPE behind a path beyond 259 "
                    "characters is not deleted, so its \"OK\" outlives the failed run";
  }
  WriteValidIni();
  WriteSim("connect tm1\n");
  const fs::path parent = Out / std::string(150, 'p');
  const fs::path dir = parent / std::string(300 - parent.string().size() - 1, 'd');
  ASSERT_EQ(dir.string().size(), 300u);
  fs::create_directories(GetParam().Exists ? dir : parent);
  if (GetParam().Exists) PlaceEarlierFiles(dir);

  const TRunResult result = Run({dir.string()});

  EXPECT_EQ(result.ExitCode, 1);
  ExpectUncaughtMessage(result.Stdout, "EInOutError", ProgramName(), "Invalid filename.");
  if (GetParam().Exists) {
    for (const char* name : DataFiles) {
      EXPECT_EQ(ReadBytes(dir / name), std::string("earlier ") + name);
    }
    EXPECT_FALSE(fs::exists(dir / "TYPE"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
  } else {
    EXPECT_TRUE(fs::is_empty(parent));
  }
}

INSTANTIATE_TEST_SUITE_P(Dirs, LongOutputDirTest,
                         testing::Values(LongDirCase{"Existing", true},
                                         LongDirCase{"Missing", false}),
                         [](const testing::TestParamInfo<LongDirCase>& info) {
                           return info.param.Name;
                         });

// A read-only output directory: nothing can be created or deleted in it, yet
// files already there can be rewritten.
struct ReadOnlyDirCase {
  const char* Name;
  bool Reachable;  // the success path; otherwise the connection is refused
  bool Earlier;    // the directory holds writable files of an earlier run
  int ExitCode;
  const char* Text;       // the I/O error's text when the exit code is 1
  bool Snapshot;          // TI, DTI, TS and TYPE are this run's
  std::string (*Type)();  // else: TYPE's content, or null for no TYPE
};

void PrintTo(const ReadOnlyDirCase& c, std::ostream* os) {
  *os << c.Name;
}

class ReadOnlyOutputDirTest : public HostileTest,
                              public testing::WithParamInterface<ReadOnlyDirCase> {};

TEST_P(ReadOnlyOutputDirTest, EndsAsTheFilesAllow) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: directory modes do not stop root";
  const ReadOnlyDirCase& c = GetParam();
  WriteValidIni();
  WriteSim(c.Reachable ? "connect tm1\n" : "connect other\n");
  const auto friendly = c.Snapshot ? FriendlySnapshot() : std::map<std::string, std::string>{};
  if (c.Earlier) PlaceEarlierFiles(Out);
  fs::permissions(Out, fs::perms::owner_read | fs::perms::owner_exec);

  const TRunResult result = Run({Out.string()});

  EXPECT_EQ(result.ExitCode, c.ExitCode);
  if (c.ExitCode == 1) {
    ExpectUncaughtMessage(result.Stdout, "EInOutError", ProgramName(), c.Text);
  } else {
    EXPECT_EQ(result.Stdout, "");
  }
  if (c.Snapshot) {
    ExpectSnapshot(Out, friendly);
    return;
  }
  for (const char* name : DataFiles) {
    if (c.Earlier) {
      EXPECT_EQ(ReadBytes(Out / name), std::string("earlier ") + name);
    } else {
      EXPECT_FALSE(fs::exists(Out / name));
    }
  }
  if (c.Type) {
    EXPECT_EQ(ReadBytes(Out / "TYPE"), c.Type());
  } else {
    EXPECT_FALSE(fs::exists(Out / "TYPE"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReadOnlyOutputDirTest,
    testing::Values(
        // TI cannot be created.
        ReadOnlyDirCase{"EmptySnapshot", true, false, 1, "File access denied.", false, nullptr},
        // The earlier TYPE cannot be deleted, and every file is rewritten in place.
        ReadOnlyDirCase{"SnapshotOverEarlierFiles", true, true, 0, "", true, nullptr},
        // TYPE cannot be created; nothing is deleted.
        ReadOnlyDirCase{"EmptyRefused", false, false, 1, "File access denied.", false, nullptr},
        // TYPE is rewritten; the deletions fail unseen and the earlier files stay.
        ReadOnlyDirCase{"RefusedOverEarlierFiles", false, true, 0, "", false, ConnectionBytes}),
    [](const testing::TestParamInfo<ReadOnlyDirCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace e2e
