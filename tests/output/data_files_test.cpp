// The data files through a fake of the seam: the exact calls a snapshot makes,
// the bytes of each record, and where the first failure stops it.
#include "output/data_files.h"

#include <gtest/gtest.h>

#include "fake_seam.h"
#include "shared/raised_errors.h"

namespace {

class DataFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    fake_seam::Reset();
    fake_seam::AddDirectory("out");
    run_.OutputDir = "out";
    run_.TIPath = "out/TI";
    run_.DTIPath = "out/DTI";
    run_.TSPath = "out/TS";
    // Two analog points with flags 0x03 and 0x04, one status point of state 5.
    run_.TIVal.resize(2);
    run_.TIVal[0].Value[0] = 0x11;
    run_.TIVal[0].Value[3] = 0x44;
    run_.TIVal[0].Flags = 0x03;
    run_.TIVal[1].Value[1] = 0x22;
    run_.TIVal[1].Flags = 0x04;
    run_.TSVal.resize(1);
    run_.TSVal[0].State = 5;
  }

  std::vector<std::string> CallList() const {
    std::vector<std::string> calls;
    for (const fake_seam::TCall& call : fake_seam::Calls()) {
      calls.push_back(call.Name + " " + call.Path +
                      (call.Name == "write" ? " " + std::to_string(call.Bytes.size()) : ""));
    }
    return calls;
  }

  TRunValues run_;
};

// 2n + m + 3 writes for n analog and m status points, one per record.
TEST_F(DataFilesTest, WritesEveryRecordInAWriteOfItsOwnAndClosesEachFileFirst) {
  WriteDataFiles(run_);
  EXPECT_EQ(CallList(), (std::vector<std::string>{
                            "isdir out", "create out/TI", "write out/TI 4", "write out/TI 4",
                            "write out/TI 4", "close out/TI", "create out/DTI", "write out/DTI 1",
                            "write out/DTI 1", "write out/DTI 1", "close out/DTI", "create out/TS",
                            "write out/TS 1", "write out/TS 1", "close out/TS"}));
  EXPECT_EQ(fake_seam::Files().at("out/TI"), std::string("\0\0\0\0\x11\0\0\x44\0\x22\0\0", 12));
  EXPECT_EQ(fake_seam::Files().at("out/DTI"), std::string("\0\1\0", 3));
  EXPECT_EQ(fake_seam::Files().at("out/TS"), std::string("\0\5", 2));
}

TEST_F(DataFilesTest, AMissingOutputDirIsCreatedOnceBeforeTI) {
  fake_seam::Reset();
  WriteDataFiles(run_);
  ASSERT_GE(CallList().size(), 3u);
  EXPECT_EQ(CallList()[0], "isdir out");
  EXPECT_EQ(CallList()[1], "mkdir out");
  EXPECT_EQ(CallList()[2], "create out/TI");
}

// Nothing is done after the first failure: the file open then stays open.
TEST_F(DataFilesTest, TheFirstFailureEndsTheSnapshot) {
  for (std::size_t at = 2; at <= 15; ++at) {
    fake_seam::Reset();
    fake_seam::AddDirectory("out");
    fake_seam::FailAt({at, 112, {}});
    EXPECT_THROW(WriteDataFiles(run_), TUncaughtError) << "call " << at;
    EXPECT_EQ(fake_seam::Calls().size(), at) << "call " << at;
  }
}

TEST(QualityByte, IsOneForBit0Or1OfTheFlags) {
  for (const unsigned flags : {0x00u, 0x04u, 0xFCu, 0x01u, 0x02u, 0x03u, 0x81u}) {
    TAPRec record{};
    record.Flags = static_cast<uint8_t>(flags);
    EXPECT_EQ(QualityByte(record), (flags & 3) != 0 ? 1 : 0) << flags;
  }
}

}  // namespace
