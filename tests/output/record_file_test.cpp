// The file of fixed-size records: one write request per record, every
// operation examined as it returns, and the code each failure carries.
#include "output/record_file.h"

#include <gtest/gtest.h>

#include "fake_seam.h"
#include "shared/raised_errors.h"

namespace {

class RecordFileTest : public testing::Test {
 protected:
  void SetUp() override { fake_seam::Reset(); }
};

// The message text of the I/O error that action raises, or "" when none.
template <typename TAction>
std::string RaisedText(TAction action) {
  try {
    action();
  } catch (const TUncaughtError& error) {
    EXPECT_STREQ(error.Kind, InOutErrorKind);
    return error.Text;
  }
  return "";
}

TEST_F(RecordFileTest, HandsEachRecordOverInAWriteOfItsOwn) {
  const TRecordFile file = CreateRecordFile("f", 4);
  WriteRecord(file, "abcd");
  WriteRecord(file, "efgh");
  CloseRecordFile(file);
  ASSERT_EQ(fake_seam::Calls().size(), 4u);
  EXPECT_EQ(fake_seam::Calls()[1].Bytes, "abcd");
  EXPECT_EQ(fake_seam::Calls()[2].Bytes, "efgh");
  EXPECT_EQ(fake_seam::Files().at("f"), "abcdefgh");
}

// A write that reports any count but the record's is Disk full, also one that
// claims more than it was given; the system's code of a failure passes through.
TEST_F(RecordFileTest, AWriteOfAnyOtherCountOrAFailureRaisesItsError) {
  struct TRow {
    fake_seam::TFault Fault;
    const char* Text;
  };
  const TRow rows[] = {
      {{2, 0, 0}, "Disk full"},           {{2, 0, 3}, "Disk full"},
      {{2, 0, 5}, "Disk full"},           {{2, 112, {}}, "I/O error 112"},
      {{1, 5, {}}, "File access denied"}, {{3, 1117, {}}, "I/O error 1117"},
  };
  for (const TRow& row : rows) {
    fake_seam::Reset();
    fake_seam::FailAt(row.Fault);
    EXPECT_EQ(RaisedText([] {
                const TRecordFile file = CreateRecordFile("f", 4);
                WriteRecord(file, "abcd");
                CloseRecordFile(file);
              }),
              row.Text)
        << "call " << row.Fault.At;
  }
}

TEST_F(RecordFileTest, APathTheFileLayerCannotHoldIsRefusedBeforeAnyCall) {
  EXPECT_EQ(RaisedText([] { CreateRecordFile(std::string(260, 'p'), 1); }), "Invalid filename");
  EXPECT_TRUE(fake_seam::Calls().empty());
}

}  // namespace
