// Findings about what Telvix makes of the configuration: the server name, the
// point lists and every point's address.
#include <array>
#include <optional>
#include <string_view>

#include "config/address.h"
#include "config/configuration.h"
#include "config/profile_lookups.h"
#include "telvix-dump/config_findings.h"
#include "telvix-dump/cp1251_text.h"

namespace {

// The longest value the reader returns, since one byte of the buffer holds the NUL.
constexpr std::size_t MaxValueLength = ProfileValueBufferSize - 1;  // the value buffer's NUL
// Fields are stored as uint16_t, so only 0 to 65535 keep their value.
constexpr int32_t MaxStoredField = 0xFFFF;

std::string PointTitle(const TConfiguredList& list, const TConfiguredPoint& point) {
  return std::string("[") + list.Section + "] " + QuotedText(point.Name);
}

TFinding At(const TConfiguredPoint& point, TSeverity severity, std::string text) {
  return {point.Line, severity, std::move(text)};
}

// Numbers that do not fit 16 bits, and text after the third field.
void StorageFindings(const TConfiguredList& list, const TConfiguredPoint& point,
                     std::vector<TFinding>& findings) {
  const TAddressFields split = SplitAddressFields(point.Address);
  // The values the record actually holds, used to say what an out-of-range number became.
  const uint16_t stored[] = {point.Record.Field1, point.Record.Field2, point.Record.Field3};
  for (std::size_t n = 0; n < split.Fields.size(); ++n) {
    const std::optional<int32_t> value = ParseAddressField(split.Fields[n]);
    // Fields that do not parse are skipped here. A field such as -1 or 70000 gets a warning naming
    // its stored value.
    if (!value || (*value >= 0 && *value <= MaxStoredField)) continue;
    findings.push_back(At(point, TSeverity::Warning,
                          PointTitle(list, point) + ": number " + std::to_string(n + 1) + " of " +
                              QuotedText(point.Address) + " is " + std::to_string(*value) +
                              ", outside 16 bits: stored as " + std::to_string(stored[n])));
  }
  if (!split.Rest.empty()) {
    findings.push_back(At(point, TSeverity::Warning,
                          PointTitle(list, point) + ": " + QuotedText(split.Rest) +
                              " after the third number is not used"));
  }
}

// A point whose value is its own: the first of its name.
void OwnValueFindings(const TConfiguredList& list, const TConfiguredPoint& point,
                      std::vector<TFinding>& findings) {
  const std::string title = PointTitle(list, point);
  // The checks run in order: a value hidden by an earlier line without '=', then an empty value,
  // then a value too long to be read whole.
  if (point.ListedValue.empty() && !point.OwnValue.empty()) {
    findings.push_back(At(point, TSeverity::Warning,
                          title +
                              ": an earlier line of this name without '=' hides the value: "
                              "read as empty, so " +
                              DefaultAddress));
  } else if (point.ListedValue.empty()) {
    findings.push_back(
        At(point, TSeverity::Warning, title + ": empty value, read as " + DefaultAddress));
  } else if (point.OwnValue.size() > MaxValueLength) {
    findings.push_back(At(point, TSeverity::Warning,
                          title + ": a value of " + std::to_string(point.OwnValue.size()) +
                              " characters, of which only the first " +
                              std::to_string(MaxValueLength) + " are read"));
  }
  // An invalid address is an Error, and storage findings are skipped because the record means
  // nothing.
  if (!point.Valid) {
    findings.push_back(
        At(point, TSeverity::Error,
           title + ": address " + QuotedText(point.Address) + ": " + Cp1251ToUtf8(point.Error)));
    return;
  }
  StorageFindings(list, point, findings);
}

void DuplicateFinding(const TConfiguredList& list, const TConfiguredPoint& point,
                      std::vector<TFinding>& findings) {
  // TakesFrom is the index, in the same list, of the first point of this name.
  const TConfiguredPoint& first = list.Points[point.TakesFrom];
  const std::string line = std::to_string(first.Line);
  std::string text = PointTitle(list, point) + " repeats the name " + QuotedText(first.Name) +
                     " of line " + line + " (without regard to case): this point gets the " +
                     "address of line " + line;
  text += first.Valid ? ", " + AddressText(first.Record) : ", which is not valid";
  findings.push_back(At(point, TSeverity::Warning, text));
}

// Key lines of the section that the listing leaves out: those from a key with
// an empty name on, which ends the list, or those beyond the listing buffer.
void UnlistedFindings(const TConfiguration& config, const TConfiguredList& list,
                      std::vector<TFinding>& findings) {
  const TProfileSection* section = FindProfileSection(config.Profile, list.Section);
  // Nothing to report when the section is not found or every listed key became a point.
  if (section == nullptr || section->ListedCount <= list.Points.size()) return;
  // The index of the first listed key that is not a point. For example, FirstListed 10, 3 points
  // and ListedCount 6 give at = 13 and after = 6 - 3 - 1 = 2.
  const std::size_t at = section->FirstListed + list.Points.size();
  const std::string_view name = ProfileText(config.Profile, config.Profile.Keys[at].Name);
  const uint32_t line = config.Profile.KeyLines[at];
  const std::string after = std::to_string(section->ListedCount - list.Points.size() - 1);
  const std::string title = std::string("[") + list.Section + "]";
  // An empty name is taken as the key that ends the list; otherwise the keys ran past the listing
  // buffer.
  if (name.empty()) {
    findings.push_back({line, TSeverity::Warning,
                        title +
                            " a key with an empty name ends the list of key names: it and "
                            "the " +
                            after + " key lines after it are no points"});
  } else {
    findings.push_back({line, TSeverity::Warning,
                        title + " " + QuotedText(name) + " and the " + after +
                            " key lines after it do not fit the 4 MiB of key names Telvix reads: "
                            "they are no points"});
  }
}

void ListFindings(const TConfiguration& config, const TConfiguredList& list,
                  std::vector<TFinding>& findings) {
  for (std::size_t i = 0; i < list.Points.size(); ++i) {
    const TConfiguredPoint& point = list.Points[i];
    // Such names get a warning, yet are still checked as points below.
    if (point.Name.starts_with('#') || point.Name.starts_with("//")) {
      findings.push_back(
          At(point, TSeverity::Warning,
             PointTitle(list, point) + ": only ';' starts a comment, so this line is a point"));
    }
    // A repeated name gets only the duplicate warning; the value checks run on the first point of
    // the name.
    if (point.TakesFrom != i) {
      DuplicateFinding(list, point, findings);
    } else {
      OwnValueFindings(list, point, findings);
    }
  }
  UnlistedFindings(config, list, findings);
}

void ServerFindings(const TConfiguration& config, std::vector<TFinding>& findings) {
  if (config.ServerHeader == 0) {
    findings.push_back({0, TSeverity::Error, "no [Server] section, so no server name"});
    return;
  }
  if (config.ServerKey == 0) {
    findings.push_back({config.ServerHeader, TSeverity::Error, "[Server] has no ServerName"});
    return;
  }
  const TProfileLine& key = LineNumbered(config, config.ServerKey);
  // A ServerName line without '=' reads as an empty name, so it gets its own message instead of
  // the plain empty one.
  if (key.Kind == TProfileLineKind::NoEquals) {
    findings.push_back(
        {config.ServerKey, TSeverity::Error,
         "[Server] " + QuotedText(key.Text) + " has no '=', so the server name reads as empty"});
  } else if (config.ServerName.empty()) {
    findings.push_back({config.ServerKey, TSeverity::Error, "[Server] ServerName is empty"});
  }
}

}  // namespace

std::vector<TFinding> FindPointFindings(const TConfiguration& config) {
  std::vector<TFinding> findings;
  ServerFindings(config, findings);
  // The lists are still checked afterwards, so UnlistedFindings can still report keys that did not
  // become points.
  if (config.Analog.Points.empty() && config.Status.Points.empty()) {
    findings.push_back({0, TSeverity::Error, "no point: neither [.TI] nor [.TS] lists a key"});
  }
  ListFindings(config, config.Analog, findings);
  ListFindings(config, config.Status, findings);
  return findings;
}
