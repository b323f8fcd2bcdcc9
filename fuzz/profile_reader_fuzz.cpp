// The INI reader on any bytes. Whatever the file, a listed key name is never
// empty and holds no line end or NUL (nor an '=' unless the file is UTF-16),
// and a value holds no line end or NUL. For a file without the UTF-16 mark the listing buffer, the
// names the program takes from it and every value read agree with a plain reading of the rules in
// profile_reader.h that searches the lines one by one instead of through the reader's indexes. The
// parse without an index reads the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/profile_reader.h"
#include "fuzz_check.h"

namespace {

// ---- The plain reading ----

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view Trim(std::string_view text, bool left, bool right) {
  while (left && !text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (right && !text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

bool SameName(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

struct TLine {
  std::string_view Name;
  std::optional<std::string_view> Value;  // none for a line without '='
};

struct TSection {
  std::string_view Name;
  std::vector<TLine> Lines;
};

// The first section of each name, with its lines in file order.
std::vector<TSection> ReadPlainly(std::string_view text) {
  std::vector<TSection> sections;
  TSection* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.find('\r'));
    const std::string_view line = Trim(text.substr(0, end), true, true);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::string_view inside = line.substr(1);
      const std::string_view name = UpToNul(Trim(inside.substr(0, inside.find(']')), true, true));
      current = nullptr;
      bool seen = false;
      for (const TSection& s : sections) seen = seen || SameName(s.Name, name);
      if (!seen) current = &sections.emplace_back(TSection{name, {}});
      continue;
    }
    if (current == nullptr) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      current->Lines.push_back({UpToNul(line), std::nullopt});
      continue;
    }
    std::string_view value = UpToNul(Trim(line.substr(equals + 1), true, false));
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
      value = value.substr(1, value.size() - 2);
    }
    current->Lines.push_back({UpToNul(Trim(line.substr(0, equals), false, true)), value});
  }
  return sections;
}

// A caller's name ends at its first NUL; spaces around it do not count.
std::string_view CallerName(std::string_view name) {
  name = UpToNul(name);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

const TSection* FindPlainly(const std::vector<TSection>& sections, std::string_view name) {
  for (const TSection& s : sections) {
    if (SameName(s.Name, CallerName(name))) return &s;
  }
  return nullptr;
}

// The names a listing holds; a section whose first key has an empty name lists nothing.
std::vector<std::string_view> ListedPlainly(const TSection* section) {
  std::vector<std::string_view> names;
  if (section == nullptr) return names;
  for (const TLine& line : section->Lines) {
    if (line.Value) names.push_back(line.Name);
  }
  if (!names.empty() && names.front().empty()) names.clear();
  return names;
}

std::string BufferPlainly(const std::vector<std::string_view>& names, std::size_t size,
                          std::size_t& count) {
  std::string list;
  for (const std::string_view name : names) list += std::string(name) + '\0';
  count = 0;
  if (size == 0) return {};
  if (list.empty() || size <= 2) return std::string(1, '\0');
  if (list.size() <= size - 2) {
    count = list.size();
    return list + '\0';
  }
  count = size - 2;
  return list.substr(0, size - 2) + std::string(2, '\0');
}

std::vector<std::string> NamesPlainly(const std::vector<std::string_view>& names,
                                      std::size_t size) {
  std::vector<std::string> taken;
  if (size < 2) return taken;
  std::size_t used = 0;
  for (const std::string_view name : names) {
    if (name.empty() || used + name.size() > size - 2) break;
    taken.emplace_back(name);
    used += name.size() + 1;
  }
  return taken;
}

std::string ValuePlainly(const std::vector<TSection>& sections, std::string_view section,
                         std::string_view key, std::string_view defaultValue, std::size_t size) {
  std::string_view text = UpToNul(defaultValue);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (const TSection* found = FindPlainly(sections, section)) {
    for (const TLine& line : found->Lines) {
      if (!SameName(line.Name, CallerName(key))) continue;
      if (line.Value) text = *line.Value;
      break;
    }
  }
  return size == 0 ? std::string() : std::string(text.substr(0, size - 1));
}

// ---- The properties ----

// Listing buffers from none to a few KiB, and the program's own 4 MiB, which
// only ListKeyNames is asked for.
constexpr std::size_t ListingSizes[] = {0, 1, 2, 3, 4, 7, 16, 61, 4096};
constexpr std::size_t ProgramListingSize = 4194304;
constexpr std::size_t ValueSizes[] = {0, 1, 2, 5, 2048};
constexpr std::size_t MostSections = 8;
constexpr std::size_t MostKeys = 24;
constexpr char Sentinel = '\xA5';

bool HasLineEndOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string FlipCase(std::string_view name) {
  std::string flipped(name);
  for (char& c : flipped) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 32);
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c + 32);
    }
  }
  return flipped;
}

// In a UTF-16 file the line rules see the characters before their conversion,
// so a name may start with what a fullwidth bracket or another character
// 1251 lacks becomes, and hold the '=' a fullwidth one becomes.
void CheckListedName(std::string_view name, bool utf16) {
  FUZZ_CHECK(!name.empty());
  FUZZ_CHECK(!HasLineEndOrNul(name));
  if (utf16) return;
  FUZZ_CHECK(name.find('=') == std::string_view::npos);
  FUZZ_CHECK(!IsBlank(name.front()) && name.front() != '[' && name.front() != ';');
}

// The listing buffer, byte for byte, and nothing written beyond it.
void CheckBuffer(const TProfile& profile, const std::string& section,
                 const std::vector<std::string_view>* plain, std::size_t size) {
  std::vector<char> buffer(size, Sentinel);
  const std::size_t count = ListKeysIntoBuffer(profile, section, buffer.data(), size);
  if (plain == nullptr) {
    if (size == 0) return;
    FUZZ_CHECK(size <= 2 ? count == 0 : count <= size - 2);
    FUZZ_CHECK(buffer[count] == '\0');
    for (std::size_t i = count + 2; i < size; ++i) FUZZ_CHECK(buffer[i] == Sentinel);
    return;
  }
  std::size_t expectedCount = 0;
  const std::string expected = BufferPlainly(*plain, size, expectedCount);
  FUZZ_CHECK(count == expectedCount);
  FUZZ_CHECK(std::string_view(buffer.data(), expected.size()) == expected);
  for (std::size_t i = expected.size(); i < size; ++i) FUZZ_CHECK(buffer[i] == Sentinel);
}

void CheckSection(const TProfile& profile, const std::vector<TSection>* sections,
                  const std::string& section) {
  const std::vector<std::string_view> plain =
      sections ? ListedPlainly(FindPlainly(*sections, section)) : std::vector<std::string_view>{};
  const std::vector<std::string> all = ListKeyNames(profile, section, ProgramListingSize);
  for (const std::string& name : all) CheckListedName(name, sections == nullptr);
  if (sections) FUZZ_CHECK(all == NamesPlainly(plain, ProgramListingSize));
  // Section names compare without regard to ASCII case, spaces around a
  // caller's name do not count.
  FUZZ_CHECK(ListKeyNames(profile, FlipCase(section), ProgramListingSize) == all);
  FUZZ_CHECK(ListKeyNames(profile, " " + section + "  ", ProgramListingSize) == all);

  for (const std::size_t size : ListingSizes) {
    CheckBuffer(profile, section, sections ? &plain : nullptr, size);
    const std::vector<std::string> names = ListKeyNames(profile, section, size);
    if (sections) FUZZ_CHECK(names == NamesPlainly(plain, size));
    FUZZ_CHECK(names.size() <= all.size());
    for (std::size_t i = 0; i < names.size(); ++i) FUZZ_CHECK(names[i] == all[i]);
  }

  std::vector<std::string> keys(all.begin(), all.begin() + std::min(all.size(), MostKeys));
  keys.push_back("ServerName");
  keys.push_back("");
  for (std::size_t i = 0, n = keys.size(); i < n; ++i) keys.push_back(" " + FlipCase(keys[i]));
  for (const std::string& key : keys) {
    const std::string defaultValue = "\x01 default ";
    const std::string value = ReadValue(profile, section, key, defaultValue, ValueSizes[4]);
    FUZZ_CHECK(!HasLineEndOrNul(value));
    if (sections) {
      FUZZ_CHECK(value == ValuePlainly(*sections, section, key, defaultValue, ValueSizes[4]));
    }
    for (const std::size_t size : ValueSizes) {
      const std::string cut = ReadValue(profile, section, key, defaultValue, size);
      FUZZ_CHECK(cut == value.substr(0, size == 0 ? 0 : size - 1));
    }
  }
}

// The parse the configuration step makes keeps the keys without an index: it
// lists the same keys, reads the same values by scanning, and leaves in the
// first key of each name the value that reading the name gives.
void CheckListingParse(const TProfile& profile, const TProfile& listing,
                       const std::string& section) {
  const std::span<const TProfileKey> keys = ListedKeys(listing, section, ProgramListingSize);
  FUZZ_CHECK(keys.size() == ListedKeys(profile, section, ProgramListingSize).size());
  for (std::size_t i = 0; i < keys.size() && i < MostKeys; ++i) {
    const std::string name(ProfileText(listing, keys[i].Name));
    const std::string value = ReadValue(profile, section, name, "", ValueSizes[4]);
    FUZZ_CHECK(ReadValue(listing, section, name, "", ValueSizes[4]) == value);
    bool first = true;
    for (std::size_t j = 0; j < i && first; ++j) {
      first = !SameProfileName(ProfileText(listing, keys[j].Name), name);
    }
    if (first)
      FUZZ_CHECK(ProfileText(listing, keys[i].Value).substr(0, ValueSizes[4] - 1) == value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const TProfile profile = ParseProfile(bytes);

  // The plain reading does not decode UTF-16; such files get the invariants only.
  const bool utf16 = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
  const std::vector<TSection> sections = utf16 ? std::vector<TSection>{} : ReadPlainly(bytes);

  if (!utf16) {
    FUZZ_CHECK(profile.Sections.size() == sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
      FUZZ_CHECK(profile.Sections[i].Name == sections[i].Name);
    }
  }
  std::vector<std::string> names = {"Server", ".TI", ".TS", "", "\x01missing"};
  for (std::size_t i = 0; i < std::min(profile.Sections.size(), MostSections); ++i) {
    names.push_back(profile.Sections[i].Name);
  }
  const TProfile listing = ParseProfile(bytes, TProfileDetail::Listing);
  for (const std::string& name : names) {
    CheckSection(profile, utf16 ? nullptr : &sections, name);
    CheckListingParse(profile, listing, name);
  }
  return 0;
}
