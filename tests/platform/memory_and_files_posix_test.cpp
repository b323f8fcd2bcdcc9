#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWithStream(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Populating pages ahead must leave what they hold alone, from a start in the
// middle of a page to an end in the middle of another.
TEST(PrefaultMemory, KeepsWhatTheBlockHolds) {
  std::vector<uint32_t> values(300000);
  std::iota(values.begin(), values.end(), 7u);
  PrefaultMemory(values.data() + 3, (values.size() - 5) * sizeof(uint32_t));
  PrefaultMemory(nullptr, 0);
  for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], i + 7) << i;

  std::vector<uint64_t> sized;
  SizeArrayOnce(sized, 100000, uint64_t{42});
  EXPECT_EQ(sized.size(), 100000u);
  EXPECT_EQ(std::count(sized.begin(), sized.end(), 42u), 100000);
}

class ReadRegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("telvix-read-" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// The whole file, read straight into the string sized from the file's size:
// bytes of every value, an empty file, and files the system gives no size
// for (0 in /proc), which are read on to their end.
TEST_F(ReadRegularFileTest, GivesEveryByteOfTheFile) {
  std::string bytes(200001, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  std::ofstream(dir_ / "big.ini", std::ios::binary) << bytes;
  std::ofstream(dir_ / "empty.ini", std::ios::binary);
  EXPECT_EQ(ReadRegularFile((dir_ / "big.ini").string()), bytes);
  EXPECT_EQ(ReadRegularFile((dir_ / "empty.ini").string()), "");
  EXPECT_EQ(ReadRegularFile(dir_.string()), "");
  EXPECT_EQ(ReadRegularFile((dir_ / "missing.ini").string()), "");

  const std::string maps = ReadRegularFile("/proc/self/maps");
  EXPECT_GT(maps.size(), 100u);
  EXPECT_EQ(maps.substr(0, 40), ReadWithStream("/proc/self/maps").substr(0, 40));
}

}  // namespace
