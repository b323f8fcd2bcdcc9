/*
 * Parses a simulation file into Settings one line at a time: each line is checked for length and
 * printable bytes, split into words, and applied as one directive that fills servers, journal,
 * crash or overrides. The first problem stops the parse and goes back as one message naming the
 * line. LoadSettingsFile reads the file within MaxFileBytes and resolves relative journal paths
 * against the file's own folder.
 */
#include "settings.h"

#include <cstdio>
#include <vector>

#include "escape.h"

namespace {

// One word of a line; quoted words may hold any byte and never act as keywords.
struct Token {
  std::string text;
  bool quoted = false;
};

// Returns -1 for anything that is not a hex digit, which every caller treats as rejection.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Splits a line into words; a word starting with # begins a comment.
bool SplitLine(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    // Only a word that starts with # begins a comment; in a#b the # is part of the word.
    if (i == line.size() || line[i] == '#') return true;
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      while (true) {
        if (i == line.size()) {
          error = "unterminated quoted string";
          return false;
        }
        const char c = line[i++];
        if (c == '"') break;
        if (c != '\\') {
          token.text += c;
          continue;
        }
        // A backslash at the very end of the line sees NUL here and falls through to the escape
        // error.
        const char next = i < line.size() ? line[i] : '\0';
        if (next == '\\' || next == '"') {
          token.text += next;
          ++i;
        } else if (next == 'x' && i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 &&
                   HexDigit(line[i + 2]) >= 0) {
          // Two hex digits give one byte, so \x41 yields A; raw control bytes are refused earlier,
          // but an escape can still produce them.
          token.text += static_cast<char>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
          i += 3;
        } else {
          error = "bad escape in quoted string (use \\xNN, \\\\ or \\\")";
          return false;
        }
      }
      // A closing quote must end the word: "ab"c is refused rather than read as two words.
      if (i < line.size() && !IsBlank(line[i])) {
        error = "text right after a closing quote";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) {
        if (line[i] == '"') {
          error = "a quote inside an unquoted word";
          return false;
        }
        token.text += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
}

// Decimal (optionally negative) or 0x hexadecimal, within [min, max].
std::optional<int64_t> ParseInteger(const Token& token, int64_t min, int64_t max) {
  if (token.quoted) return std::nullopt;
  std::string_view s = token.text;
  // 0x alone is not hex and then fails as decimal on the x; a sign before hex, as in -0x5, fails
  // the same way.
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  bool negative = false;
  if (hex) {
    s.remove_prefix(2);
  } else if (!s.empty() && s[0] == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  const int base = hex ? 16 : 10;
  uint64_t magnitude = 0;
  for (const char c : s) {
    const int digit = HexDigit(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    magnitude = magnitude * base + static_cast<uint64_t>(digit);
    // The cap keeps magnitude from wrapping before the range test and keeps the negation below
    // within int64_t.
    if (magnitude > (uint64_t{1} << 40)) return std::nullopt;  // far beyond any range used
  }
  const int64_t value =
      negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  if (value < min || value > max) return std::nullopt;
  return value;
}

// A 32-bit quantity: 0..4294967295, 0x0..0xFFFFFFFF, or a negative int32 as two's complement.
std::optional<uint32_t> ParseWord(const Token& token) {
  // Negative values wrap to their two's-complement word: -1 becomes 0xFFFFFFFF.
  const auto value = ParseInteger(token, INT32_MIN, UINT32_MAX);
  if (!value) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::optional<uint64_t> ParseAddress(const Token& token) {
  if (token.quoted) return std::nullopt;
  uint16_t fields[3] = {0, 0, 0};
  std::string_view rest = token.text;
  for (int f = 0; f < 3; ++f) {
    const std::size_t colon = rest.find(':');
    // The first two fields must end in a colon and the third must not, so 1:2 and 1:2:3:4 both
    // fail; an empty field such as 1::3 fails in ParseInteger.
    if ((f < 2) == (colon == std::string_view::npos)) return std::nullopt;
    const auto field = ParseInteger(Token{std::string(rest.substr(0, colon)), false}, 0, 65535);
    if (!field) return std::nullopt;
    fields[f] = static_cast<uint16_t>(*field);
    rest = f < 2 ? rest.substr(colon + 1) : std::string_view();
  }
  return AddressKey(fields[0], fields[1], fields[2]);
}

bool IsAbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return true;
#if defined(_WIN32)
  if (!path.empty() && path[0] == '\\') return true;
  if (path.size() >= 2 && path[1] == ':') return true;
#endif
  return false;
}

// The folder part of path including its final separator, or empty.
std::string FolderOf(const std::string& path) {
#if defined(_WIN32)
  const std::size_t cut = path.find_last_of("/\\");
#else
  const std::size_t cut = path.find_last_of('/');
#endif
  // The separator stays, so baseDir plus a name joins directly: dir/sim.txt gives dir/.
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Applies one line's words to settings; returns a problem, or empty.
std::string ApplyDirective(const std::vector<Token>& words, const std::string& baseDir,
                           Settings& settings) {
  // ParseSettings skips lines with no words, so words[0] always exists.
  const Token& head = words[0];
  const std::string& name = head.text;
  const std::size_t args = words.size() - 1;
  // A quoted first word never names a directive, even if its text does.
  if (head.quoted) return "unknown directive " + Quoted(name);

  if (name == "connect" || name == "connect-norecords") {
    if (args < 1 || args > 2) return name + " takes a server name and an optional result";
    ConnectRule rule;
    rule.writesRecords = name == "connect";
    if (args == 2) {
      const auto result = ParseWord(words[2]);
      if (!result) return "malformed result " + Quoted(words[2].text);
      rule.result = *result;
    }
    // Only an unquoted * is the wildcard; a quoted "*" names a server literally, and a later line
    // for the same name replaces the earlier rule.
    if (!words[1].quoted && words[1].text == "*") {
      settings.anyServer = rule;
    } else {
      settings.servers[words[1].text] = rule;
    }
    return {};
  }
  if (name == "journal") {
    if (args != 1) return "journal takes one path";
    const std::string& path = words[1].text;
    if (path.empty()) return "empty journal path";
    // A later journal line replaces the path.
    settings.journalPath = IsAbsolutePath(path) ? path : baseDir + path;
    return {};
  }
  if (name == "crash") {
    if (args != 2) return "crash takes a function name and a kind";
    static const char* const functions[FunctionCount] = {"tmInit", "tmAnalogByList",
                                                         "tmStatusByListEx"};
    int function = -1;
    for (int f = 0; f < FunctionCount; ++f) {
      if (!words[1].quoted && words[1].text == functions[f]) function = f;
    }
    if (function < 0) return "unknown function " + Quoted(words[1].text);
    // The reference binds a temporary whose lifetime is extended; a quoted kind stays empty and is
    // refused below.
    const std::string& kindName = words[2].quoted ? std::string() : words[2].text;
    CrashKind kind = CrashKind::None;
    if (kindName == "segv") kind = CrashKind::Segv;
    if (kindName == "fpe") kind = CrashKind::Fpe;
    if (kindName == "ill") kind = CrashKind::Ill;
    if (kindName == "stack") kind = CrashKind::Stack;
    // No name selects None, so a crash set on an earlier line cannot be cleared by a later one.
    if (kind == CrashKind::None) return "unknown crash kind " + Quoted(words[2].text);
    settings.crash[function] = kind;
    return {};
  }
  if (name == "value" || name == "flags" || name == "state") {
    if (args != 2) return name + " takes an address F1:F2:F3 and a number";
    const auto key = ParseAddress(words[1]);
    if (!key) return "malformed address " + Quoted(words[1].text);
    // The entry exists before its number is checked; a bad number rejects the whole file, and
    // Rejected drops all overrides.
    AddressOverride& entry = settings.overrides[*key];
    if (name == "value") {
      const auto value = ParseWord(words[2]);
      if (!value) return "malformed value " + Quoted(words[2].text);
      entry.value = *value;
    } else {
      const auto byte = ParseInteger(words[2], 0, 255);
      if (!byte) return "malformed byte " + Quoted(words[2].text);
      (name == "flags" ? entry.flags : entry.state) = static_cast<uint8_t>(*byte);
    }
    return {};
  }
  if (name == "unwritten") {
    if (args != 1) return "unwritten takes an address F1:F2:F3";
    const auto key = ParseAddress(words[1]);
    if (!key) return "malformed address " + Quoted(words[1].text);
    // The mark can join a value, flags or state for the same address; read calls then skip that
    // record.
    settings.overrides[*key].unwritten = true;
    return {};
  }
  return "unknown directive " + Quoted(name);
}

// A problem with one line's bytes, or empty.
std::string CheckLineBytes(std::string_view line) {
  if (line.size() > MaxLineBytes) {
    return "longer than " + std::to_string(MaxLineBytes) + " bytes";
  }
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) return "NUL byte";
    // Tab is the only control byte allowed; bytes above 0x7E, so any raw UTF-8, are refused and
    // must be written as escapes inside quotes.
    if ((byte < 0x20 && byte != '\t') || byte > 0x7E) {
      char text[64];
      std::snprintf(text, sizeof text, "byte 0x%02X is not printable ASCII", byte);
      return text;
    }
  }
  return {};
}

LoadedSettings Rejected(const Settings& partial, std::string error) {
  LoadedSettings loaded;
  // With the journal path kept, the exports still journal calls after a bad file, while no connect
  // rule survives, so tmInit answers 0.
  loaded.settings.journalPath = partial.journalPath;
  loaded.error = std::move(error);
  return loaded;
}

}  // namespace

uint64_t AddressKey(uint16_t field1, uint16_t field2, uint16_t field3) {
  // Each field gets its own 16 bits: 1:2:3 gives 0x000100020003, and keys sort by Field1, then
  // Field2, then Field3.
  return (uint64_t{field1} << 32) | (uint64_t{field2} << 16) | field3;
}

Settings DefaultSettings() {
  Settings settings;
  // The default rule has result 1 and writes records; FindRule still gives no rule for an empty
  // name.
  settings.anyServer = ConnectRule{};
  return settings;
}

LoadedSettings ParseSettings(std::string_view text, const std::string& baseDir) {
  Settings settings;
  // The byte order mark is dropped only at the very start; elsewhere its bytes fail the printable
  // check.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // editors' UTF-8 mark
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A final line without a newline is still parsed, and a trailing newline adds no empty line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    std::string problem = CheckLineBytes(line);
    if (!problem.empty()) return Rejected(settings, where + problem);
    std::vector<Token> words;
    if (!SplitLine(line, words, problem)) return Rejected(settings, where + problem);
    if (words.empty()) continue;
    problem = ApplyDirective(words, baseDir, settings);
    if (!problem.empty()) return Rejected(settings, where + problem);
  }
  return LoadedSettings{std::move(settings), {}};
}

LoadedSettings LoadSettingsFile(const std::string& path) {
  const std::string where = "simulation file " + Quoted(path) + ": ";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return Rejected(Settings{}, where + "cannot open");
  std::string text;
  // Reads in 64 KiB pieces and tests the limit after each, so at most one piece beyond
  // MaxFileBytes is held.
  char chunk[65536];
  bool tooLarge = false;
  while (true) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
    text.append(chunk, got);
    if (text.size() > MaxFileBytes) {
      tooLarge = true;
      break;
    }
    if (got < sizeof chunk) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return Rejected(Settings{}, where + "cannot read");
  if (tooLarge) {
    return Rejected(Settings{}, where + "larger than " + std::to_string(MaxFileBytes) + " bytes");
  }
  // A bare file name gives an empty baseDir, meaning the current directory.
  LoadedSettings loaded = ParseSettings(text, FolderOf(path));
  if (!loaded.error.empty()) loaded.error = where + loaded.error;
  return loaded;
}
