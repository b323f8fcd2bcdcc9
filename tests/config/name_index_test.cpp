#include "config/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds every name and checks that each look-up finds the first position of
// an equal name, with the hash given by hashOf.
template <typename THash>
void ExpectFirstPositions(const std::vector<std::string>& names, THash hashOf, bool reserve) {
  TNameIndex index;
  if (reserve) index.Reserve(names.size());
  std::vector<uint32_t> first;
  for (uint32_t i = 0; i < names.size(); ++i) {
    first.push_back(
        index.FindOrAdd(hashOf(names[i]), i, [&](uint32_t at) { return names[at] == names[i]; }));
  }
  for (uint32_t i = 0; i < names.size(); ++i) {
    uint32_t expected = 0;
    while (names[expected] != names[i]) ++expected;
    ASSERT_EQ(first[i], expected) << names[i];
    EXPECT_EQ(index.Find(hashOf(names[i]), [&](uint32_t at) { return names[at] == names[i]; }),
              expected);
  }
  EXPECT_EQ(index.Find(hashOf("absent"), [&](uint32_t at) { return names[at] == "absent"; }),
            TNameIndex::None);
}

std::vector<std::string> NamesWithRepeats(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("n" + std::to_string(i % 3 == 2 ? i - 1 : i));
  return names;
}

TEST(NameIndexTest, FindsTheFirstPositionOfEachNameAcrossGrowth) {
  for (const bool reserve : {false, true}) {
    ExpectFirstPositions(
        NamesWithRepeats(5000), [](const std::string& n) { return HashBytes(n); }, reserve);
  }
}

// Every name in one probe chain: equal hashes must still tell names apart.
TEST(NameIndexTest, NamesWithOneHashStayApart) {
  ExpectFirstPositions(
      NamesWithRepeats(300), [](const std::string&) { return uint64_t{42}; }, false);
}

TEST(NameIndexTest, AnEmptyIndexFindsNothing) {
  const TNameIndex index;
  EXPECT_EQ(index.Find(HashBytes("x"), [](uint32_t) { return true; }), TNameIndex::None);
}

// The list index: each name finds the first position of an equal name, with
// a real hash, with one hash for all (every name in one probe chain, equal
// tags), at lengths on both sides of a power of two (where the position takes
// one bit more), and when one index serves a longer list, then a shorter one.
TEST(ListIndexTest, FindsTheFirstPositionOfEachNameOfEachList) {
  struct TCase {
    int Count;
    bool OneHash;
  };
  const TCase cases[] = {{5000, false}, {300, true}, {4095, false}, {4096, false},
                         {4097, false}, {1, false},  {0, false},    {700, false}};
  TListIndex index;
  for (const TCase& c : cases) {
    const std::vector<std::string> names = NamesWithRepeats(c.Count);
    index.Prepare(names.size());
    for (uint32_t i = 0; i < names.size(); ++i) {
      const uint64_t hash = c.OneHash ? 42 : HashBytes(names[i]);
      const uint32_t first =
          index.FindOrAdd(hash, i, [&](uint32_t at) { return names[at] == names[i]; });
      uint32_t expected = 0;
      while (names[expected] != names[i]) ++expected;
      ASSERT_EQ(first, expected) << c.Count << " " << names[i];
    }
  }
}

}  // namespace
