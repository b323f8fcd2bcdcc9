#include "config/profile_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

const std::filesystem::path CasesDir = std::filesystem::path(TELVIX_TEST_DATA) / "profile-cases";

// Buffer size the observations used when a line gives none.
constexpr std::size_t ObservedDefaultSize = 32767;

// The listing buffer the program passes.
constexpr std::size_t ProgramListSize = 4 * 1024 * 1024;

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The escapes of expected.txt: \0 is NUL and \xNN a byte; any other backslash
// is itself.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '0') {
      out.push_back('\0');
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16)));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The same notation back, so that failures print readably.
std::string Escape(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      out += "\\0";
    } else if (byte < 0x20 || byte > 0x7e) {
      constexpr char Hex[] = "0123456789abcdef";
      out += "\\x";
      out += Hex[byte >> 4];
      out += Hex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

// ---- expected.txt ----

// One query line of expected.txt with the |name| lines that follow it.
struct TBlock {
  int Line = 0;
  std::vector<std::string> Lines;
};

std::vector<TBlock> ReadBlocks(const std::string& text) {
  std::vector<TBlock> blocks;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty()) continue;
    if (line.front() == '|' && !blocks.empty()) {
      blocks.back().Lines.push_back(line);
    } else {
      blocks.push_back({number, {line}});
    }
  }
  return blocks;
}

std::vector<TBlock> ExpectedBlocks(const std::string& caseName) {
  return ReadBlocks(ReadBytes(CasesDir / caseName / "expected.txt"));
}

struct TQuery {
  bool IsList = false;
  std::string Section;
  std::string Key;
  std::size_t Size = ObservedDefaultSize;
  std::optional<std::string> Default;
  std::string Value;
  std::optional<std::size_t> Ret;
  std::optional<std::string> Raw;
  std::vector<std::string> Names;
};

std::size_t FirstOf(std::string_view text, std::initializer_list<std::string_view> markers) {
  std::size_t first = text.size();
  for (const std::string_view marker : markers) first = std::min(first, text.find(marker));
  return first;
}

// The optional parts " size=N", " default=|D|", " ret=R" and " raw=|...|" (the
// last, running to the final '|'). Returns false on anything else.
bool ParseParts(std::string_view parts, TQuery& query) {
  while (!parts.empty()) {
    if (parts.starts_with(" size=") || parts.starts_with(" ret=")) {
      const std::size_t equals = parts.find('=');
      const std::size_t end = std::min(parts.find(' ', 1), parts.size());
      const std::size_t number =
          std::stoul(std::string(parts.substr(equals + 1, end - equals - 1)));
      if (parts.starts_with(" size=")) {
        query.Size = number;
      } else {
        query.Ret = number;
      }
      parts.remove_prefix(end);
    } else if (parts.starts_with(" default=|")) {
      const std::size_t close = parts.find('|', 10);
      if (close == std::string_view::npos) return false;
      query.Default = Unescape(parts.substr(10, close - 10));
      parts.remove_prefix(close + 1);
    } else if (parts.starts_with(" raw=|") && parts.size() >= 7 && parts.back() == '|') {
      query.Raw = Unescape(parts.substr(6, parts.size() - 7));
      parts = {};
    } else {
      return false;
    }
  }
  return true;
}

// "list [S] parts" or "get [S] KEY parts => |VALUE| parts", then |name| lines.
// The section runs to the last "] " before the key, as names may hold ']'.
bool ParseQuery(const TBlock& block, TQuery& query) {
  std::string_view line = block.Lines.front();
  if (line.starts_with("list [")) {
    line.remove_prefix(6);
    query.IsList = true;
    const std::size_t parts = FirstOf(line, {" size=", " default=", " ret=", " raw="});
    if (parts == 0 || line[parts - 1] != ']') return false;
    query.Section = Unescape(line.substr(0, parts - 1));
    if (!ParseParts(line.substr(parts), query)) return false;
    for (std::size_t i = 1; i < block.Lines.size(); ++i) {
      const std::string_view name = block.Lines[i];
      if (name.size() < 2 || name.back() != '|') return false;
      query.Names.push_back(Unescape(name.substr(1, name.size() - 2)));
    }
    return true;
  }
  if (!line.starts_with("get [") || block.Lines.size() != 1) return false;
  line.remove_prefix(5);
  const std::size_t arrow = line.find(" => |");
  if (arrow == std::string_view::npos) return false;
  const std::string_view head = line.substr(0, arrow);
  const std::size_t parts = FirstOf(head, {" size=", " default="});
  const std::size_t bracket = head.substr(0, parts).rfind("] ");
  if (bracket == std::string_view::npos) return false;
  query.Section = Unescape(head.substr(0, bracket));
  query.Key = Unescape(head.substr(bracket + 2, parts - bracket - 2));
  if (!ParseParts(head.substr(parts), query)) return false;
  std::string_view answer = line.substr(arrow + 5);
  std::size_t close = answer.find("| ret=");
  if (close == std::string_view::npos) close = answer.rfind('|');
  if (close == std::string_view::npos) return false;
  query.Value = Unescape(answer.substr(0, close));
  return ParseParts(answer.substr(close + 1), query);
}

// The NUL-separated pieces of a listing's first bytes.
std::vector<std::string> Pieces(std::string_view list) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t end = std::min(list.find('\0', start), list.size());
    pieces.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::vector<std::string> UpToFirstEmpty(std::vector<std::string> names) {
  names.erase(std::find(names.begin(), names.end(), ""), names.end());
  return names;
}

std::vector<std::string> Escaped(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& name : names) out.push_back(Escape(name));
  return out;
}

void CheckList(const TProfile& profile, const TQuery& query, const std::string& where) {
  const std::size_t size = query.Size;
  std::vector<char> buffer(size, '\xcc');  // exactly size bytes, so an overrun is caught
  const std::size_t ret =
      ListKeysIntoBuffer(profile, query.Section, size == 0 ? nullptr : buffer.data(), size);
  std::size_t visible = 0;
  for (const std::string& name : query.Names) visible += name.size() + 1;
  EXPECT_EQ(ret, query.Ret.value_or(visible)) << where;
  if (size == 0) return;
  ASSERT_LT(ret, size) << where;
  EXPECT_EQ(buffer[ret], '\0') << where;
  EXPECT_EQ(Escaped(Pieces({buffer.data(), ret})), Escaped(query.Names)) << where;
  if (query.Raw) {
    ASSERT_LE(query.Raw->size(), size) << where;
    EXPECT_EQ(Escape({buffer.data(), query.Raw->size()}), Escape(*query.Raw)) << where;
  }
  // A list shorter than size - 2 is known to be whole, so the program takes
  // all its names.
  if (ret + 2 < size) {
    EXPECT_EQ(Escaped(ListKeyNames(profile, query.Section, size)),
              Escaped(UpToFirstEmpty(query.Names)))
        << where;
  }
}

void CheckGet(const TProfile& profile, const TQuery& query, const std::string& where) {
  const std::string got =
      ReadValue(profile, query.Section, query.Key, query.Default.value_or(""), query.Size);
  EXPECT_EQ(Escape(got), Escape(query.Value)) << where;
  if (query.Ret) {
    EXPECT_EQ(got.size(), *query.Ret) << where;
  }
  if (query.Raw) {
    // raw shows the value, then its NUL.
    EXPECT_EQ(Escape(query.Raw->substr(0, got.size())), Escape(got)) << where;
    if (query.Raw->size() > got.size()) {
      EXPECT_EQ((*query.Raw)[got.size()], '\0') << where;
    }
  }
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(CasesDir, error)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ProfileCaseTest : public testing::TestWithParam<std::string> {};

// Every line of a case's expected.txt.
TEST_P(ProfileCaseTest, AnswersAsExpected) {
  const std::string& caseName = GetParam();
  const TProfile profile = ParseProfile(ReadBytes(CasesDir / caseName / "input.ini"));
  for (const TBlock& block : ExpectedBlocks(caseName)) {
    const std::string where = caseName + "/expected.txt:" + std::to_string(block.Line);
    TQuery query;
    if (!ParseQuery(block, query)) {
      ADD_FAILURE() << where << ": line not understood: " << block.Lines.front();
      continue;
    }
    // The program never lists with a default, and the reader has none.
    if (query.IsList && query.Default) continue;
    if (query.IsList) {
      CheckList(profile, query, where);
    } else {
      CheckGet(profile, query, where);
    }
  }
}

// A missing folder leaves this uninstantiated, which GoogleTest reports as a failure.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileCaseTest, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// An answer whose line is mistyped would replace nothing and go unchecked.
// ---- What the cases do not show ----

const char ThreeNames[] = "[s]\r\nname1=val1\r\nname2=val2\r\nname4=a\r\n";

// The listing is name1\0name2\0name4\0 (18); a cut list keeps size - 2 bytes.
TEST(ListKeyNames, LeavesOutANameTheBufferCuts) {
  struct TRow {
    std::size_t Size;
    std::vector<std::string> Names;
  };
  const TRow rows[] = {
      {0, {}},
      {1, {}},
      {2, {}},
      {3, {}},                            // "n" of name1 only
      {8, {"name1"}},                     // name1 whole, name2 not begun
      {12, {"name1"}},                    // "name"
      {13, {"name1", "name2"}},           // name2 ends exactly at the bound
      {18, {"name1", "name2"}},           // "name" of name4
      {19, {"name1", "name2", "name4"}},  // exact fit
      {ProgramListSize, {"name1", "name2", "name4"}},
      {SIZE_MAX, {"name1", "name2", "name4"}},  // no buffer of that size is made
  };
  const TProfile profile = ParseProfile(ThreeNames);
  for (const TRow& row : rows) {
    EXPECT_EQ(ListKeyNames(profile, "s", row.Size), row.Names) << "size " << row.Size;
  }
}

TEST(ListKeysIntoBuffer, WritesNothingIntoNoBuffer) {
  EXPECT_EQ(ListKeysIntoBuffer(ParseProfile(ThreeNames), "s", nullptr, 0), 0u);
}

// Only the buffer cuts a value: Windows would wrap a length of 65536 or more.
TEST(ReadValue, CutsLongValuesOnlyToTheBuffer) {
  struct TRow {
    std::size_t Length;
    bool Quoted;
    std::size_t Size;
    std::size_t Expected;
  };
  const TRow rows[] = {
      {2046, false, 2048, 2046},      {2047, false, 2048, 2047},    {2048, false, 2048, 2047},
      {5000, false, 2048, 2047},      {2047, true, 2048, 2047},     {65535, false, 70000, 65535},
      {65536, false, 70000, 65536},   {65537, false, 70000, 65537}, {65537, false, 2048, 2047},
      {131073, true, 200000, 131073},
  };
  for (const TRow& row : rows) {
    std::string value;
    for (std::size_t i = 0; i < row.Length; ++i) value.push_back(static_cast<char>('a' + i % 26));
    const std::string quote = row.Quoted ? "\"" : "";
    const TProfile profile = ParseProfile("[s]\nk=" + quote + value + quote + "\nafter=1\n");
    EXPECT_EQ(ReadValue(profile, "s", "k", "", row.Size), value.substr(0, row.Expected))
        << row.Length << (row.Quoted ? " quoted" : "") << " into " << row.Size;
  }
}

TEST(ReadValue, IgnoresOnlySpacesAroundCallerNames) {
  struct TRow {
    std::string_view Section;
    std::string_view Key;
    std::string Expected;
  };
  const TRow rows[] = {
      {"  s ", " k  ", "v"},
      {"S", "K", "v"},
      {"\ts", "k", "DEF"},
      {"s", "k\t", "DEF"},
      {"s", std::string_view("k\0junk", 6), "v"},  // a C string ends at its NUL
  };
  const TProfile profile = ParseProfile("[s]\nk=v\n");
  for (const TRow& row : rows) {
    EXPECT_EQ(ReadValue(profile, row.Section, row.Key, "DEF", 100), row.Expected)
        << "[" << Escape(row.Section) << "] " << Escape(row.Key);
  }
}

std::string Utf16LeFile(std::u16string_view text) {
  std::string bytes = "\xff\xfe";
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xff));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// A UTF-16 file as the system hands it on: each unit becomes its 1251 byte,
// its best fit, or '?'.
TEST(ParseProfile, ConvertsUtf16LeAsTheSystemDoes) {
  struct TRow {
    std::string File;
    std::string Expected;
  };
  const TRow rows[] = {
      // CJK, then Cyrillic Zhe, then a surrogate pair: two units, two '?'.
      {Utf16LeFile(u"[s]\r\nk=a\u4e2d\u0416\U0001F600b\r\n"), "a?\xc6??b"},
      // Best fits: e acute to e, fullwidth digits and colon to ASCII.
      {Utf16LeFile(u"[s]\r\nk=\u00e9\uff11\uff1a\uff12\r\n"), "e1:2"},
      {Utf16LeFile(u"[s]\rk=\xdc00x\xd800"), "?x?"},  // lone surrogates, the last at the end
      {Utf16LeFile(u"[s]\nk=v") + "A", "v"},          // an odd last byte is dropped
      // Look-alikes of quotes and blanks are none: fullwidth quotes stay, and
      // an ideographic space is no blank.
      {Utf16LeFile(u"[s]\nk=\uff02v\uff02"), "\"v\""},
      {Utf16LeFile(u"[s]\nk=\u3000v"), "?v"},
  };
  for (const TRow& row : rows) {
    EXPECT_EQ(Escape(ReadValue(ParseProfile(row.File), "s", "k", "", 100)), Escape(row.Expected));
  }
}

// The system compares names of a UTF-16 file in UTF-16: a name that holds a
// character 1251 lacks is listed converted, but no 1251 name finds it, nor
// does it hide a later name; a look-alike of '=' splits no key line.
TEST(ParseProfile, FindsNoUtf16NameThatHoldsACharacter1251Lacks) {
  const TProfile profile =
      ParseProfile(Utf16LeFile(u"[s]\r\n\u00e9=1\r\ne=2\r\nk\uff1d3\r\nk=4\r\n"
                               u"[.T\u00cd]\r\nq=5\r\n[.TI]\r\nq=6\r\n"));
  EXPECT_EQ(ListKeyNames(profile, "s", 100), (std::vector<std::string>{"e", "e", "k"}));
  EXPECT_EQ(ReadValue(profile, "s", "e", "DEF", 100), "2");
  EXPECT_EQ(ReadValue(profile, "s", "k=3", "DEF", 100), "DEF");
  EXPECT_EQ(ReadValue(profile, "s", "k", "DEF", 100), "4");
  EXPECT_EQ(ListKeyNames(profile, ".TI", 100), std::vector<std::string>{"q"});
  EXPECT_EQ(ReadValue(profile, ".TI", "q", "DEF", 100), "6");
}

// Many keys in one section: each is found by its own name, all are listed in order.
TEST(ParseProfile, ReadsAHundredThousandKeysOfOneSection) {
  constexpr int Keys = 100000;
  std::string file = "[s]\r\n";
  for (int i = 0; i < Keys; ++i)
    file += "Key" + std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
  const TProfile profile = ParseProfile(file);
  for (int i = 0; i < Keys; ++i) {
    ASSERT_EQ(ReadValue(profile, "s", "key" + std::to_string(i), "", 2048),
              "v" + std::to_string(i));
  }
  const std::vector<std::string> names = ListKeyNames(profile, "s", ProgramListSize);
  ASSERT_EQ(names.size(), static_cast<std::size_t>(Keys));
  EXPECT_EQ(names.front(), "Key0");
  EXPECT_EQ(names.back(), "Key99999");
}

// Whatever the bytes, nothing reads or writes outside its buffer (the
// sanitizers watch), names and values hold no line break or NUL, and the
// buffers end as promised.
TEST(ParseProfile, SurvivesArbitraryBytes) {
  std::mt19937 random(20240611);
  std::string noise(1 << 16, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string allBytes;
  for (int i = 0; i < 256 * 8; ++i) allBytes.push_back(static_cast<char>(i * 37 % 256));
  const std::string files[] = {
      noise,
      "\xff\xfe" + noise + "x",  // UTF-16 of odd length
      allBytes,
      "[s]\n" + allBytes,
      std::string(100000, '['),
      "[s]\n" + std::string(100000, '='),
      std::string(1000, '\0'),
      "[\0]\0=\0\n\0=\0"s,
      "\xff\xfe",
      "\xff\xfe\x41",
      "[s]\n\"\n'\n=\"\n='\n",
  };
  for (const std::string& file : files) {
    const TProfile profile = ParseProfile(file);
    std::vector<std::string> sections = {"", "s"};
    for (const TProfileSection& section : profile.Sections) {
      EXPECT_EQ(section.Name.find_first_of("\r\n\0"s), std::string::npos);
      sections.push_back(section.Name);
    }
    for (const std::string& section : sections) {
      for (const std::size_t size : {1, 2, 3, 7, 4096}) {
        std::vector<char> buffer(size, '\xcc');
        const std::size_t ret = ListKeysIntoBuffer(profile, section, buffer.data(), size);
        EXPECT_LE(ret, size < 2 ? 0 : size - 2);
        EXPECT_EQ(buffer[ret], '\0');
      }
      for (const std::string& name : ListKeyNames(profile, section, ProgramListSize)) {
        EXPECT_EQ(name.find_first_of("\r\n\0"s), std::string::npos);
        for (const std::size_t size : {1, 5, 2048}) {
          const std::string value = ReadValue(profile, section, name, "", size);
          EXPECT_LT(value.size(), size);
          EXPECT_EQ(value.find_first_of("\r\n\0"s), std::string::npos);
        }
      }
    }
  }
}

}  // namespace
