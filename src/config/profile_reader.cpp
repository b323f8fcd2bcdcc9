#include "config/profile_reader.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "config/cp1251_from_utf16.h"
#include "config/line_breaks.h"
#include "platform/platform.h"

// Space, tab and vertical tab are blanks on Windows; form feed and 0x1A (the
// old end-of-file mark) are blanks in Wine, and nothing says Windows differs.
bool IsProfileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

namespace {

// The same, inline for the trims of every line: most bytes are above ' '.
inline bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ' && IsProfileBlank(c);
}

constexpr std::size_t NoSection = static_cast<std::size_t>(-1);

// The most bytes a span of 32-bit offsets reaches.
constexpr std::size_t MaxProfileBytes = UINT32_MAX;

// The trims run on every line and are inlined there.
[[gnu::always_inline]] inline std::string_view TrimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  return {text.data() + start, text.size() - start};
}

[[gnu::always_inline]] inline std::string_view TrimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return {text.data(), end};
}

// The first '=' of a line, or npos. Names are short, so a plain loop beats a
// library search that must first set itself up.
[[gnu::always_inline]] inline std::size_t FindEquals(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '=') return i;
  }
  return std::string_view::npos;
}

[[gnu::always_inline]] inline std::string_view Trim(std::string_view text) {
  return TrimLeft(TrimRight(text));
}

std::string_view CutAtNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

// Names compare case-blind for ASCII letters only.
char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

uint64_t FoldedHash(std::string_view name) {
  return HashBytes(name, FoldAscii);
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// ---- UTF-16LE files ----

bool StartsWithUtf16LeBom(std::string_view bytes) {
  return bytes.size() >= 2 && bytes[0] == '\xff' && bytes[1] == '\xfe';
}

// ---- Parsing ----

// The hash of a key name within a section.
uint64_t LineHash(std::size_t section, std::string_view name) {
  return FoldedHash(name) ^ (section * 0x9E3779B97F4A7C15ull);
}

// Whether position at of the line index is a line of section.
bool IsLineOf(const TProfileSection& section, uint32_t at) {
  if (at >= TProfile::Unvalued) {
    const std::size_t i = at - TProfile::Unvalued;
    return i >= section.FirstUnvalued && i - section.FirstUnvalued < section.UnvaluedCount;
  }
  return at >= section.FirstListed && at - section.FirstListed < section.ListedCount;
}

// The name of the line at a position of the line index, in text, the
// profile's text (which a profile being built does not hold yet).
std::string_view LineName(const TProfile& profile, std::string_view text, uint32_t at) {
  return at >= TProfile::Unvalued ? profile.UnvaluedNames[at - TProfile::Unvalued]
                                  : SpanOf(text, profile.Keys[at].Name);
}

// A name the caller passes ends at its first NUL, as a C string does, and the
// spaces around it are ignored, as the Windows profile functions ignore them.
std::string_view CallerName(std::string_view name) {
  name = CutAtNul(name);
  const std::size_t start = name.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return name.substr(start, name.find_last_not_of(' ') + 1 - start);
}

// A byte that stands in for a character 1251 lacks while lines are split: it
// is no blank, break, bracket, '=', ';' or quote, as the character was none.
constexpr char StandIn = 'x';

class TProfileBuilder {
 public:
  // Every line may be a key, so one reservation holds all of them. Lossy are
  // the positions of characters the conversion from UTF-16 could not keep:
  // their bytes take no part in the line rules, and a name that holds one is
  // compared in UTF-16 by the system, so no 1251 name ever finds it.
  TProfileBuilder(std::string text, std::vector<uint32_t> lossy, TProfileDetail detail)
      : Text_(std::make_unique<std::string>(std::move(text))),
        Lossy(std::move(lossy)),
        KeepLines(detail == TProfileDetail::Lines),
        IndexKeys(detail != TProfileDetail::Listing) {
    const std::size_t lines = CountLineBreaks(*Text_) + 1;
    Profile.Detail = detail;
    ReserveArrayOnce(Profile.Keys, lines);
    if (IndexKeys) Profile.FirstLine.Reserve(lines);
    if (KeepLines) Profile.Lines.reserve(lines);
    HasNul = Text_->find('\0') != std::string::npos;
    LossyBytes.reserve(Lossy.size());
    for (const uint32_t at : Lossy) {
      LossyBytes.push_back((*Text_)[at]);
      (*Text_)[at] = StandIn;
    }
  }

  std::string_view Text() const { return *Text_; }

  // Line number number, without its line break.
  void AddLine(std::string_view line, uint32_t number) {
    line = Trim(line);
    TProfileLine kept;
    kept.Text = line;
    kept.Header = CurrentHeaderLine;
    if (line.empty()) {
      kept.Kind = TProfileLineKind::Blank;
    } else if (line.front() == ';') {
      kept.Kind = TProfileLineKind::Comment;
    } else if (line.front() == '[') {
      StartSection(line.substr(1), number, kept);
    } else {
      AddKeyLine(line, number, kept);
    }
    if (KeepLines) Profile.Lines.push_back(kept);
  }

  // Names and values point into the text, which gets its converted bytes back.
  TProfile Take() {
    for (std::size_t i = 0; i < Lossy.size(); ++i) (*Text_)[Lossy[i]] = LossyBytes[i];
    SettleOddNames();
    Profile.Text = std::move(Text_);
    return std::move(Profile);
  }

 private:
  // Whether name, a view into the text, holds a character 1251 lacks.
  bool IsLossy(std::string_view name) const {
    if (Lossy.empty()) return false;
    const auto start = static_cast<uint32_t>(name.data() - Text_->data());
    const auto first = std::ranges::lower_bound(Lossy, start);
    return first != Lossy.end() && *first - start < name.size();
  }

  // Windows ends the name at the first ']' and takes a line without one as a
  // header named to its end. A later copy of a name starts a section that is
  // never read, so its keys are dropped.
  void StartSection(std::string_view afterBracket, uint32_t number, TProfileLine& kept) {
    const std::size_t close = afterBracket.find(']');
    const std::string_view name = CutNames(Trim(afterBracket.substr(0, close)));
    kept.Kind = TProfileLineKind::Header;
    kept.Name = name;
    kept.Closed = close != std::string_view::npos;
    if (kept.Closed) kept.AfterBracket = Trim(afterBracket.substr(close + 1));
    kept.Header = number;
    CurrentHeaderLine = number;
    Current = NoSection;
    if (IsLossy(name)) return;
    const auto next = static_cast<uint32_t>(Profile.Sections.size());
    const uint32_t found = Profile.FirstSection.FindOrAdd(FoldedHash(name), next, [&](uint32_t at) {
      return SameProfileName(Profile.Sections[at].Name, name);
    });
    if (found != next) {
      kept.Header = Profile.Sections[found].HeaderLine;
      return;
    }
    Current = next;
    TProfileSection& section = Profile.Sections.emplace_back();
    section.Name = std::string(name);
    section.HeaderLine = number;
    section.FirstListed = Profile.Keys.size();
    section.FirstUnvalued = Profile.UnvaluedNames.size();
  }

  // Indexes a line's name unless an earlier line of the section has it.
  // Returns the position of the first line of that name, or None for a name
  // no name finds.
  uint32_t Index(std::string_view name, uint32_t position) {
    if (IsLossy(name)) return TNameIndex::None;
    const TProfileSection& section = Profile.Sections[Current];
    return Profile.FirstLine.FindOrAdd(LineHash(Current, name), position, [&](uint32_t at) {
      return IsLineOf(section, at) && SameProfileName(LineName(Profile, *Text_, at), name);
    });
  }

  // A name or value ends at its first NUL; most files have none, and are
  // spared the search.
  std::string_view CutNames(std::string_view text) const { return HasNul ? CutAtNul(text) : text; }

  // Where keys have no index, the line a key's name finds: an earlier line of
  // the section without '=' when one has that name, else the key itself.
  uint32_t FirstOfUnindexed(std::string_view name, uint32_t position) const {
    if (IsLossy(name)) return TNameIndex::None;
    const TProfileSection& section = Profile.Sections[Current];
    if (section.UnvaluedCount == 0) return position;
    const uint32_t unvalued = Profile.FirstLine.Find(LineHash(Current, name), [&](uint32_t at) {
      return IsLineOf(section, at) && SameProfileName(LineName(Profile, *Text_, at), name);
    });
    return unvalued != TNameIndex::None ? unvalued : position;
  }

  TTextSpan SpanIn(std::string_view part) const {
    return {static_cast<uint32_t>(part.data() - Text_->data()), static_cast<uint32_t>(part.size())};
  }

  // A key line, or a line without '='; before the first header, or under a
  // section that is never read, it is kept as a line only.
  void AddKeyLine(std::string_view line, uint32_t number, TProfileLine& kept) {
    const std::size_t equals = FindEquals(line);
    if (equals == std::string_view::npos) {
      kept.Kind = TProfileLineKind::NoEquals;
      kept.Name = CutNames(line);
      if (Current == NoSection) return;
      // Beyond 2^31 lines of either kind the index has no positions left:
      // such lines are listed but cannot be read.
      const std::size_t unvalued = Profile.UnvaluedNames.size();
      if (unvalued >= TProfile::Unvalued - 1) return;
      Profile.UnvaluedNames.push_back(kept.Name);
      Profile.UnvaluedLines.push_back(number);
      ++Profile.Sections[Current].UnvaluedCount;
      Index(kept.Name, TProfile::Unvalued + static_cast<uint32_t>(unvalued));
      return;
    }
    kept.Kind = TProfileLineKind::Key;
    kept.Name = CutNames(TrimRight({line.data(), equals}));
    if (Current == NoSection) return;
    const std::string_view value =
        Unquote(CutNames(TrimLeft({line.data() + equals + 1, line.size() - equals - 1})));
    const std::size_t position = Profile.Keys.size();
    TProfileKey& key = Profile.Keys.emplace_back();
    key.Name = SpanIn(kept.Name);
    key.Value = SpanIn(value);
    Profile.LongestValue = std::max(Profile.LongestValue, value.size());
    if (KeepLines) Profile.KeyLines.push_back(number);
    ++Profile.Sections[Current].ListedCount;
    if (position >= TProfile::Unvalued) return;
    if (IndexKeys) {
      Index(kept.Name, static_cast<uint32_t>(position));
      return;
    }
    const uint32_t found = FirstOfUnindexed(kept.Name, static_cast<uint32_t>(position));
    if (found == TNameIndex::None)
      Profile.UnfindableKeys.push_back(static_cast<uint32_t>(position));
    if (found == TNameIndex::None || (HasNul && kept.Name.ends_with(' '))) {
      OddNames.push_back({static_cast<uint32_t>(position), static_cast<uint32_t>(Current)});
    }
    if (found != position) key.Value = {};
  }

  // Keys whose own name does not find them: a name that holds a character
  // 1251 lacks, or one that ends in a space once cut at a NUL (reading drops
  // the space). Reading such a name may find another key of the section, even
  // a later one, so their values are settled once every key is known, through
  // an index of the first findable key of each name.
  void SettleOddNames() {
    if (OddNames.empty()) return;
    TNameIndex firstKey;
    firstKey.Reserve(Profile.Keys.size());
    for (std::size_t s = 0; s < Profile.Sections.size(); ++s) {
      const TProfileSection& section = Profile.Sections[s];
      for (uint32_t k = section.FirstListed; k < section.FirstListed + section.ListedCount; ++k) {
        const std::string_view name = SpanOf(*Text_, Profile.Keys[k].Name);
        if (IsLossy(name)) continue;
        firstKey.FindOrAdd(LineHash(s, name), k, [&](uint32_t at) {
          return IsLineOf(section, at) &&
                 SameProfileName(SpanOf(*Text_, Profile.Keys[at].Name), name);
        });
      }
    }
    for (const TOddName& odd : OddNames) {
      const TProfileSection& section = Profile.Sections[odd.Section];
      const std::string_view name = CallerName(SpanOf(*Text_, Profile.Keys[odd.Key].Name));
      const auto sameName = [&](uint32_t at) {
        return IsLineOf(section, at) && SameProfileName(LineName(Profile, *Text_, at), name);
      };
      const uint32_t key = firstKey.Find(LineHash(odd.Section, name), sameName);
      const uint32_t hiding = Profile.FirstLine.Find(LineHash(odd.Section, name), sameName);
      const bool found = key != TNameIndex::None && (hiding == TNameIndex::None ||
                                                     SpanOf(*Text_, Profile.Keys[key].Name).data() <
                                                         LineName(Profile, *Text_, hiding).data());
      Profile.Keys[odd.Key].Value = found ? Profile.Keys[key].Value : TTextSpan{};
    }
  }

  struct TOddName {
    uint32_t Key;
    uint32_t Section;
  };

  TProfile Profile;
  std::unique_ptr<std::string> Text_;
  std::vector<uint32_t> Lossy;
  std::string LossyBytes;  // the converted bytes of the lossy positions
  bool KeepLines;
  bool IndexKeys;
  bool HasNul = false;
  std::vector<TOddName> OddNames;   // in file order
  std::size_t Current = NoSection;  // key lines before the first header belong nowhere
  uint32_t CurrentHeaderLine = 0;   // the header line above, whatever it is
};

// ---- Look-ups ----

// Without an index of the keys, the first key of the section with that name,
// unless a line without '=' of that name, which the index holds, comes first.
uint32_t ScanForLine(const TProfile& profile, const TProfileSection& section, uint32_t unvalued,
                     std::string_view name) {
  const std::string_view text = *profile.Text;
  const char* hiding = unvalued != TNameIndex::None
                           ? profile.UnvaluedNames[unvalued - TProfile::Unvalued].data()
                           : nullptr;
  for (std::size_t k = section.FirstListed; k < section.FirstListed + section.ListedCount; ++k) {
    const std::string_view keyName = SpanOf(text, profile.Keys[k].Name);
    if (hiding != nullptr && hiding < keyName.data()) break;
    if (SameProfileName(keyName, name) &&
        !std::ranges::binary_search(profile.UnfindableKeys, static_cast<uint32_t>(k))) {
      return static_cast<uint32_t>(k);
    }
  }
  return unvalued;
}

// The position in the line index of the line that reading key in section
// finds, or TNameIndex::None.
uint32_t FindLinePosition(const TProfile& profile, std::string_view section, std::string_view key) {
  const TProfileSection* found = FindProfileSection(profile, section);
  if (found == nullptr) return TNameIndex::None;
  const std::string_view name = CallerName(key);
  const auto sectionNumber = static_cast<std::size_t>(found - profile.Sections.data());
  const uint32_t at = profile.FirstLine.Find(LineHash(sectionNumber, name), [&](uint32_t i) {
    return IsLineOf(*found, i) && SameProfileName(LineName(profile, *profile.Text, i), name);
  });
  return profile.Detail == TProfileDetail::Listing ? ScanForLine(profile, *found, at, name) : at;
}

// The keys a listing shows. As in Wine, a section whose first key has an empty
// name lists nothing.
std::span<const TProfileKey> AllListedKeys(const TProfile& profile, std::string_view section) {
  const TProfileSection* found = FindProfileSection(profile, section);
  if (found == nullptr || found->ListedCount == 0) return {};
  const std::span<const TProfileKey> keys(profile.Keys.data() + found->FirstListed,
                                          found->ListedCount);
  if (keys.front().Name.Length == 0) return {};
  return keys;
}

// Windows drops only trailing spaces from the default and keeps its quotes.
std::string_view DefaultText(std::string_view defaultValue) {
  defaultValue = CutAtNul(defaultValue);
  const std::size_t end = defaultValue.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : defaultValue.substr(0, end + 1);
}

}  // namespace

std::string_view ProfileText(const TProfile& profile, TTextSpan span) {
  return SpanOf(*profile.Text, span);
}

TProfile ParseProfile(std::string bytes, TProfileDetail detail) {
  if (bytes.size() > MaxProfileBytes) bytes.resize(MaxProfileBytes);
  std::vector<uint32_t> lossy;
  if (StartsWithUtf16LeBom(bytes)) {
    TCp1251Text converted = Utf16LeToCp1251(std::string_view(bytes).substr(2));
    bytes = std::move(converted.Text);
    lossy = std::move(converted.Lossy);
  }
  TProfileBuilder builder(std::move(bytes), std::move(lossy), detail);
  const std::string_view text = builder.Text();
  // CR LF ends one line, any other CR or LF one line each; the text after the
  // last break is a line unless it is empty.
  std::size_t start = 0;
  for (uint32_t number = 1;; ++number) {
    const std::size_t end = FindLineBreak(text, start);
    if (end == text.size() && start == end && number > 1) break;
    builder.AddLine({text.data() + start, end - start}, number);
    if (end == text.size()) break;
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    start = end + (crLf ? 2 : 1);
  }
  return builder.Take();
}

std::size_t ListKeysIntoBuffer(const TProfile& profile, std::string_view section, char* buffer,
                               std::size_t bufferSize) {
  if (bufferSize == 0) return 0;
  const std::span<const TProfileKey> keys = AllListedKeys(profile, section);
  std::size_t total = 0;
  for (const TProfileKey& key : keys) total += key.Name.Length + 1;
  if (total == 0 || bufferSize <= 2) {
    buffer[0] = '\0';
    return 0;
  }
  const std::size_t room = bufferSize - 2;
  const std::size_t length = std::min(total, room);
  std::size_t pos = 0;
  for (const TProfileKey& key : keys) {
    const std::string_view name = ProfileText(profile, key.Name);
    const std::size_t count = std::min(name.size(), length - pos);
    std::memcpy(buffer + pos, name.data(), count);
    pos += count;
    if (pos == length) break;
    buffer[pos++] = '\0';
    if (pos == length) break;
  }
  buffer[length] = '\0';
  // A cut list ends with two NULs, as on Windows, so whoever walks the names
  // until an empty one stops inside the buffer.
  if (total > room) buffer[length + 1] = '\0';
  return length;
}

std::span<const TProfileKey> ListedKeys(const TProfile& profile, std::string_view section,
                                        std::size_t bufferSize) {
  if (bufferSize < 2) return {};
  const std::span<const TProfileKey> keys = AllListedKeys(profile, section);
  // A list that does not fit keeps its first bufferSize - 2 bytes; a name that
  // lies whole within them is complete, even when its NUL falls outside. A list
  // that fits is shorter, so the same bound serves both without a buffer.
  const std::size_t room = bufferSize - 2;
  std::size_t offset = 0;
  std::size_t count = 0;
  for (const TProfileKey& key : keys) {
    const std::size_t length = key.Name.Length;
    if (length == 0 || offset > room || length > room - offset) break;
    offset += length + 1;
    ++count;
  }
  return keys.first(count);
}

std::vector<std::string> ListKeyNames(const TProfile& profile, std::string_view section,
                                      std::size_t bufferSize) {
  std::vector<std::string> names;
  for (const TProfileKey& key : ListedKeys(profile, section, bufferSize)) {
    names.emplace_back(ProfileText(profile, key.Name));
  }
  return names;
}

std::string ReadValue(const TProfile& profile, std::string_view section, std::string_view key,
                      std::string_view defaultValue, std::size_t bufferSize) {
  if (bufferSize == 0) return {};
  std::string_view text = DefaultText(defaultValue);
  const uint32_t at = FindLinePosition(profile, section, key);
  if (at < TProfile::Unvalued) text = ProfileText(profile, profile.Keys[at].Value);
  // Windows returns a value of 65536 characters or more with its length taken
  // modulo 65536, a silent corruption; here a long value is cut like any other.
  return std::string(text.substr(0, bufferSize - 1));
}

bool SameProfileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

const TProfileSection* FindProfileSection(const TProfile& profile, std::string_view section) {
  const std::string_view name = CallerName(section);
  const uint32_t at = profile.FirstSection.Find(FoldedHash(name), [&](uint32_t i) {
    return SameProfileName(profile.Sections[i].Name, name);
  });
  return at == TNameIndex::None ? nullptr : &profile.Sections[at];
}

uint32_t FindProfileLine(const TProfile& profile, std::string_view section, std::string_view key) {
  const uint32_t at = FindLinePosition(profile, section, key);
  if (at == TNameIndex::None) return 0;
  return at >= TProfile::Unvalued ? profile.UnvaluedLines[at - TProfile::Unvalued]
                                  : profile.KeyLines[at];
}
