/*
 * Parses telvix-dump's command line in one left-to-right pass. --help and --version end parsing at
 * once, whatever follows them. --check-config, --format and --ini set fields, and any other
 * argument starting with '-' (a lone '-' excepted) is an error. The remaining arguments are
 * checked by TakePositional only after the pass, so --check-config may come after the positional
 * argument or after --format and its rules still apply. The help and version texts live here too.
 */
#include "telvix-dump/options.h"

#include "telvix_version.h"

namespace {

// The value of option name at args[i]: "--name VALUE" (moving i on) or
// "--name=VALUE". Returns false when args[i] is not that option.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               std::string& value, bool& missing) {
  const std::string& arg = args[i];
  if (arg == name) {
    // "--format" as the last argument is reported as missing, and i is not moved on.
    missing = i + 1 >= args.size();
    if (!missing) value = args[++i];
    return true;
  }
  if (arg.starts_with(name + "=")) {
    // "--name=" gives an empty value, which the callers then reject.
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

// Leaves format unchanged when the text is not one of the three names.
bool ParseFormat(const std::string& text, TDumpFormat& format) {
  if (text == "table") format = TDumpFormat::Table;
  if (text == "csv") format = TDumpFormat::Csv;
  if (text == "json") format = TDumpFormat::Json;
  return text == "table" || text == "csv" || text == "json";
}

bool Fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

// The one argument that is no option: the output directory, or the INI file
// to check.
bool TakePositional(const std::vector<std::string>& positional, TDumpOptions& options,
                    std::string& error) {
  if (options.Mode == TDumpMode::CheckConfig) {
    // Tests FormatGiven, not Format, so even "--format table" is refused with --check-config.
    if (options.FormatGiven) return Fail(error, "--format is for snapshots, not --check-config");
    if (positional.size() > 1) return Fail(error, "unexpected argument '" + positional[1] + "'");
    // The INI may be given as the argument or with --ini, but not both. Giving neither leaves
    // IniPath empty, which means Telvix.ini beside the tool.
    if (positional.size() == 1 && !options.IniPath.empty()) {
      return Fail(error, "give the configuration once: as INI or with --ini");
    }
    if (positional.size() == 1) options.IniPath = positional[0];
    return true;
  }
  // Snapshot mode needs exactly one positional argument.
  if (positional.empty()) return Fail(error, "no output directory given");
  if (positional.size() > 1) return Fail(error, "unexpected argument '" + positional[1] + "'");
  options.OutputDir = positional[0];
  return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, TDumpOptions& options, std::string& error) {
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    bool missing = false;
    // Order matters: "--bogus --help" fails at --bogus, while "--help --bogus" shows help.
    if (arg == "--help" || arg == "-h") {
      options.Mode = TDumpMode::Help;
      return true;
    }
    if (arg == "--version") {
      options.Mode = TDumpMode::Version;
      return true;
    }
    if (arg == "--check-config") {
      options.Mode = TDumpMode::CheckConfig;
    } else if (TakeValue(args, i, "--format", value, missing)) {
      if (missing) return Fail(error, "--format needs a value: table, csv or json");
      if (!ParseFormat(value, options.Format)) {
        return Fail(error, "unknown format '" + value + "': table, csv or json");
      }
      options.FormatGiven = true;
    } else if (TakeValue(args, i, "--ini", value, missing)) {
      if (missing || value.empty()) return Fail(error, "--ini needs a file");
      options.IniPath = value;
    } else if (arg.size() > 1 && arg.starts_with('-')) {
      return Fail(error, "unknown option '" + arg + "'");
    } else {
      positional.push_back(arg);
    }
  }
  return TakePositional(positional, options, error);
}

std::string UsageText() {
  return "Usage: telvix-dump [--format table|csv|json] [--ini PATH] OUTPUT_DIR\n"
         "       telvix-dump --check-config [INI]\n"
         "       telvix-dump --help | --version\n"
         "\n"
         "Shows the snapshot Telvix left in OUTPUT_DIR (TI, DTI, TS and TYPE): how the\n"
         "run ended, whether the files are consistent, and one row per point.\n"
         "\n"
         "  --format table  aligned columns for a person (the default)\n"
         "  --format csv    one line per point; when the snapshot is not complete, the\n"
         "                  status and the problems go to standard error\n"
         "  --format json   one object with the status, the problems and the points\n"
         "  --ini PATH      the configuration of the snapshot, for the names and\n"
         "                  addresses of the points and the sizes of the lists;\n"
         "                  by default Telvix.ini beside telvix-dump, when it is there\n"
         "  --check-config [INI]\n"
         "                  checks a configuration (by default Telvix.ini beside\n"
         "                  telvix-dump) as Telvix reads it, and prints the point\n"
         "                  plan; connects to nothing\n"
         "  --help          this text\n"
         "  --version       the version of telvix-dump and Telvix\n"
         "\n"
         "Exit codes:\n"
         "  0  a complete, consistent snapshot whose TYPE says \"ОК\";\n"
         "     with --check-config, a configuration Telvix accepts\n"
         "  1  an error of telvix-dump itself: a bad option, a file it cannot read\n"
         "  2  TYPE holds one of Telvix's error messages\n"
         "  3  files missing or inconsistent;\n"
         "     with --check-config, a configuration Telvix rejects\n";
}

std::string VersionText() {
  // Relies on TELVIX_VERSION being a string literal, which joins the others at compile time.
  return "telvix-dump " TELVIX_VERSION "\n";
}
