// Random configurations through the Linux build and the Windows build: what
// each run asks of the access library (the journal), the status file it
// leaves, its exit code and its error text must be the same. The Windows
// build reads the file with the system's own profile functions and compares
// names with CompareStringA, so this holds the Linux reader to the system's
// answers. Seeded: a failure names the file by its number, and the same seed
// makes it again. The generator writes nothing whose reading Wine and Windows
// are known to differ on (a UTF-8 or UTF-16BE mark, a header with a second ']'
// or none, key lines before the first header, values of 65536 characters or
// more, lists beyond 4 MiB), so Wine's answers stand for Windows'.
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "e2e_support.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// A small generator of its own, so that a seed gives the same files whatever
// the standard library.
class TRandom {
 public:
  explicit TRandom(uint64_t seed) : State(seed * 0x9E3779B97F4A7C15ull + 1) {}

  uint32_t Below(uint32_t bound) {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return static_cast<uint32_t>(State % bound);
  }

  bool OneIn(uint32_t n) { return Below(n) == 0; }

  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  uint64_t State;
};

// Text is built as UTF-16 code units, then written as Windows-1251 bytes or as
// UTF-16LE with its mark; a unit without a 1251 byte occurs in UTF-16 files only.
using TUnits = std::u16string;

// Letters in both cases: ASCII, А-Я/а-я, Ё/ё and the other cased letters of
// 1251 (Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Є І Ї Ѕ), whose case the comparison ignores.
constexpr char16_t CasedLetters[][2] = {
    {u'A', u'a'},           {u'K', u'k'},           {u'Z', u'z'},           {u'\u0410', u'\u0430'},
    {u'\u042F', u'\u044F'}, {u'\u0416', u'\u0436'}, {u'\u0401', u'\u0451'}, {u'\u0402', u'\u0452'},
    {u'\u0403', u'\u0453'}, {u'\u0409', u'\u0459'}, {u'\u040A', u'\u045A'}, {u'\u040C', u'\u045C'},
    {u'\u040B', u'\u045B'}, {u'\u040F', u'\u045F'}, {u'\u040E', u'\u045E'}, {u'\u0408', u'\u0458'},
    {u'\u0490', u'\u0491'}, {u'\u0404', u'\u0454'}, {u'\u0406', u'\u0456'}, {u'\u0407', u'\u0457'},
    {u'\u0405', u'\u0455'}};

// Other characters of names: digits, marks, a blank inside, the soft hyphen
// the comparison passes over, and a no-break space, which is no blank.
constexpr char16_t NameMarks[] = {u'1', u'7', u'_', u'.', u'-', u' ', u'#', u'\u00AD', u'\u00A0'};

// Characters 1251 lacks: best fits (é, fullwidth digits, colon and '='), and
// characters without one (CJK, a surrogate pair's halves come in pairs).
constexpr char16_t Outside1251[] = {u'\u00E9', u'\uFF11', u'\uFF1A', u'\uFF1D',
                                    u'\u4E2D', u'\u00CD', u'\uFF02', u'\u3000'};

class TConfigurationGenerator {
 public:
  TConfigurationGenerator(uint64_t seed, bool utf16) : Random(seed), Utf16(utf16) {}

  // One whole file: headers first, then sections in a random order.
  std::string File() {
    TUnits text;
    const int sections = 2 + static_cast<int>(Random.Below(4));
    bool server = false;
    for (int i = 0; i < sections; ++i) {
      const uint32_t kind = Random.Below(6);
      if (kind == 0 || (!server && i == sections - 1 && !Random.OneIn(5))) {
        text += Header(u"Server");
        text += ServerLine();
        server = true;
      } else if (kind <= 2) {
        text += Header(u".TI") + PointLines();
      } else if (kind <= 4) {
        text += Header(u".TS") + PointLines();
      } else {
        text += Header(Name()) + PointLines();
      }
    }
    return Utf16 ? Utf16LeBytes(text) : Cp1251Bytes(text);
  }

 private:
  TUnits Break() { return Random.OneIn(4) ? u"\n" : u"\r\n"; }

  TUnits Blanks() {
    static constexpr char16_t blanks[] = {u' ', u'\t'};
    TUnits text;
    while (Random.OneIn(4)) text += Random.Pick(blanks);
    return text;
  }

  // A section header, in any case, with blanks around it and sometimes text
  // after the bracket.
  TUnits Header(TUnits name) {
    for (char16_t& c : name) c = Random.OneIn(2) ? FlipCase(c) : c;
    TUnits line = Blanks() + u"[" + Blanks() + name + Blanks() + u"]";
    if (Random.OneIn(8)) line += u" ;note";
    return line + Break();
  }

  TUnits ServerLine() {
    static constexpr const char16_t* values[] = {u"tm1", u"\"tm1\"", u" tm1 ", u"",
                                                 u"\u0421\u0435\u0440\u0432\u0435\u0440"};
    TUnits key = Random.OneIn(3) ? u"servername" : u"ServerName";
    return Blanks() + key + Blanks() + u"=" + Random.Pick(values) + Break();
  }

  // Key lines, with comments, blank lines, lines without '=' and names that
  // come again in another case among them.
  TUnits PointLines() {
    TUnits text;
    const int lines = static_cast<int>(Random.Below(8));
    for (int i = 0; i < lines; ++i) {
      const uint32_t kind = Random.Below(20);
      if (kind == 0) {
        text += u";" + Name() + u"=1:2:3" + Break();
      } else if (kind == 1) {
        text += Break();
      } else if (kind == 2) {
        text += Name() + Break();  // no '=': no key, yet it hides a later one of its name
      } else {
        const TUnits name = kind < 8 && !Names.empty()
                                ? Again(Names[Random.Below(static_cast<uint32_t>(Names.size()))])
                                : Name();
        Names.push_back(name);
        text += Blanks() + name + Blanks() + u"=" + Blanks() + Address() + Blanks() + Break();
      }
    }
    return text;
  }

  // A name seen before, in another case, or with a soft hyphen put in.
  TUnits Again(TUnits name) {
    for (char16_t& c : name) {
      if (Random.OneIn(2)) c = FlipCase(c);
    }
    if (Random.OneIn(4))
      name.insert(Random.Below(static_cast<uint32_t>(name.size()) + 1), u"\u00AD");
    return name;
  }

  TUnits Name() {
    TUnits name;
    const int length = 1 + static_cast<int>(Random.Below(6));
    for (int i = 0; i < length; ++i) {
      if (Utf16 && Random.OneIn(12)) {
        name += Random.Pick(Outside1251);
      } else if (i > 0 && i < length - 1 && Random.OneIn(5)) {
        name += Random.Pick(NameMarks);
      } else {
        name += Random.Pick(CasedLetters)[Random.Below(2)];
      }
    }
    return name;
  }

  TUnits Number(uint32_t value) {
    static constexpr const char16_t* prefixes[] = {u"$", u"x", u"X", u"0x", u"0X"};
    if (Random.OneIn(5)) {
      std::ostringstream hex;
      hex << std::hex << (Random.OneIn(2) ? std::uppercase : std::nouppercase) << value;
      return TUnits(Random.Pick(prefixes)) + Widen(hex.str());
    }
    if (Random.OneIn(8)) return Widen("-" + std::to_string(value));
    return Widen((Random.OneIn(6) ? "00" : "") + std::to_string(value));
  }

  // Mostly good addresses, some with blanks, wrapping numbers or a fourth
  // field; some empty (0:1:1) or quoted, few bad.
  TUnits Address() {
    const uint32_t kind = Random.Below(24);
    if (kind == 0) return u"";
    if (kind == 1) return u"1:x:3";
    if (kind == 2) return u"7:8";
    if (Utf16 && kind == 3) return u"\uFF11:\uFF12:\uFF13";
    TUnits address;
    for (int field = 0; field < 3; ++field) {
      if (field > 0) address += u":";
      if (Random.OneIn(10)) address += u"  ";
      address += Number(Random.OneIn(10) ? 70000 + Random.Below(100000) : Random.Below(300));
    }
    if (Random.OneIn(10)) address += u":9";
    return Random.OneIn(8) ? u"\"" + address + u"\"" : address;
  }

  static char16_t FlipCase(char16_t c) {
    for (const auto& pair : CasedLetters) {
      if (c == pair[0]) return pair[1];
      if (c == pair[1]) return pair[0];
    }
    return c;
  }

  static TUnits Widen(const std::string& ascii) { return TUnits(ascii.begin(), ascii.end()); }

  static std::string Utf16LeBytes(const TUnits& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
  }

  // Every unit of an ANSI file is one the generator takes from 1251.
  static std::string Cp1251Bytes(const TUnits& text) {
    static constexpr std::pair<char16_t, char> high[] = {
        {u'\u0401', '\xA8'}, {u'\u0451', '\xB8'}, {u'\u0402', '\x80'}, {u'\u0452', '\x90'},
        {u'\u0403', '\x81'}, {u'\u0453', '\x83'}, {u'\u0409', '\x8A'}, {u'\u0459', '\x9A'},
        {u'\u040A', '\x8C'}, {u'\u045A', '\x9C'}, {u'\u040C', '\x8D'}, {u'\u045C', '\x9D'},
        {u'\u040B', '\x8E'}, {u'\u045B', '\x9E'}, {u'\u040F', '\x8F'}, {u'\u045F', '\x9F'},
        {u'\u040E', '\xA1'}, {u'\u045E', '\xA2'}, {u'\u0408', '\xA3'}, {u'\u0458', '\xBC'},
        {u'\u0490', '\xA5'}, {u'\u0491', '\xB4'}, {u'\u0404', '\xAA'}, {u'\u0454', '\xBA'},
        {u'\u0406', '\xB2'}, {u'\u0456', '\xB3'}, {u'\u0407', '\xAF'}, {u'\u0457', '\xBF'},
        {u'\u0405', '\xBD'}, {u'\u0455', '\xBE'}, {u'\u00AD', '\xAD'}, {u'\u00A0', '\xA0'}};
    std::string bytes;
    for (const char16_t unit : text) {
      if (unit < 0x80) {
        bytes += static_cast<char>(unit);
      } else if (unit >= 0x0410 && unit <= 0x044F) {
        bytes += static_cast<char>(unit - 0x0410 + 0xC0);
      } else {
        for (const auto& [code, byte] : high) {
          if (code == unit) bytes += byte;
        }
      }
    }
    return bytes;
  }

  TRandom Random;
  bool Utf16;
  std::vector<TUnits> Names;
};

// What a run leaves that the two builds must agree on.
struct TOutcome {
  int ExitCode = -1;
  std::string Error;  // the message's text line, without the module and offset
  std::string Kind;
  std::string Type;
  std::string Journal;

  bool operator==(const TOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TOutcome& o) {
  return os << "exit " << o.ExitCode << ", " << o.Kind << " " << testing::PrintToString(o.Error)
            << ", TYPE " << testing::PrintToString(o.Type) << ", journal:\n"
            << o.Journal;
}

std::string Escaped(const std::string& bytes) {
  std::ostringstream out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out << c;
    } else {
      out << "\\x" << std::hex << (byte >> 4) << (byte & 0xF) << std::dec;
    }
  }
  return out.str();
}

class DifferentialTest : public TelvixTest {
 protected:
  void SetUp() override {
    if (!OnWindows()) GTEST_SKIP() << "compares the Windows build with the Linux one";
    TelvixTest::SetUp();
    CheckOkInOut = false;
    Linux = Root / "linux";
    fs::create_directories(Linux);
    fs::copy_file(BuiltFile(TELVIX_EXE), Linux / "Telvix");
    fs::copy_file(BuiltFile(TMACCESS_LIB), Linux / "libtmaccess.so");
    fs::permissions(Linux / "Telvix", fs::perms::owner_exec, fs::perm_options::add);
  }

  TOutcome Outcome(const TRunResult& result) const {
    TOutcome outcome;
    outcome.ExitCode = result.ExitCode;
    outcome.Type = ReadBytes(Out / "TYPE");
    outcome.Journal = ReadBytes(Journal);
    const std::size_t head = result.Stdout.find(" in module ");
    if (result.Stdout.rfind("Exception ", 0) == 0 && head != std::string::npos) {
      outcome.Kind = result.Stdout.substr(10, head - 10);
      const std::size_t text = result.Stdout.find("\r\n") + 2;
      outcome.Error = result.Stdout.substr(text, result.Stdout.find("\r\n", text) - text);
    } else {
      outcome.Error = result.Stdout;
    }
    return outcome;
  }

  // One run of a build on the file: a fresh output directory and journal.
  TOutcome RunOn(const std::string& file, bool windows) {
    fs::remove_all(Out);
    fs::create_directories(Out);
    fs::remove(Journal);
    if (windows) {
      WriteIni(file);
      return Outcome(Run({WindowsPath(Out)}));
    }
    WriteBytes(Linux / "Telvix.ini", file);
    return Outcome(Launch({(Linux / "Telvix").string(), Out.string()}, TStdout::Pipe));
  }

  fs::path Linux;
};

uint64_t EnvironmentNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST_F(DifferentialTest, RandomConfigurationsGiveTheSameRunsOnBothBuilds) {
  const uint64_t seed = EnvironmentNumber("TELVIX_DIFFERENTIAL_SEED", 20261212);
  const uint64_t files = EnvironmentNumber("TELVIX_DIFFERENTIAL_FILES", 300);
  WriteSim("connect *\n");
  int accepted = 0;
  int failures = 0;
  uint64_t compared = 0;
  for (uint64_t i = 0; i < files && failures < 5; ++i, ++compared) {
    const std::string file = TConfigurationGenerator(seed + i, i % 4 == 3).File();
    const TOutcome windows = RunOn(file, true);
    const TOutcome linux = RunOn(file, false);
    accepted += !windows.Journal.empty() && windows.Type == OkBytes();
    if (windows == linux) continue;
    ++failures;
    ADD_FAILURE() << "file " << i << " of seed " << seed << ": " << Escaped(file)
                  << "\nWindows: " << windows << "\nLinux: " << linux;
  }
  std::printf("%llu configurations compared, %d of them snapshots on both builds\n",
              static_cast<unsigned long long>(compared), accepted);
}

}  // namespace
}  // namespace e2e
