/*
 * Builds a TConfiguration from INI bytes. It parses the profile with every line kept, then reads
 * the analog and status key listings and ties each listed key back to its line and its own value.
 * It converts every point's address and finally reads the server name and the lines of its header
 * and key. Each point converts the value of the first point of its name, as FirstOfEachName
 * reports it. Each point is converted separately, so every invalid address gets recorded.
 */
#include "telvix-dump/configured_points.h"

#include "config/address.h"
#include "config/configuration.h"
#include "config/profile_lookups.h"
#include "shared/raised_errors.h"

namespace {

// Each point takes the value of the first point of its name, found as the
// conversion step finds it.
void FindFirstsOfName(std::vector<TConfiguredPoint>& points) {
  // The views point into each point's Name. They stay valid because points is only indexed here,
  // never resized. firsts[i] is an index into the same list.
  std::vector<std::string_view> names;
  names.reserve(points.size());
  for (const TConfiguredPoint& point : points) names.push_back(point.Name);
  const std::vector<std::size_t> firsts = FirstOfEachName(names);
  for (std::size_t i = 0; i < points.size(); ++i) points[i].TakesFrom = firsts[i];
}

// Valid means the conversion reported no bad field. Error is filled only in that case and stays
// empty otherwise.
void Convert(TConfiguredPoint& point) {
  const std::optional<std::string_view> bad = ConvertAddressFields(point.Address, point.Record);
  point.Valid = !bad;
  if (bad) point.Error = ConvertErrorText(std::string(*bad));
}

TConfiguredList ReadList(const TConfiguration& config, const char* section) {
  TConfiguredList list;
  list.Section = section;
  // The listing is capped at ProfileKeyListBufferSize, so names can differ from the section's
  // keys.
  const std::vector<std::string> names =
      ListKeyNames(config.Profile, section, ProfileKeyListBufferSize);
  const TProfileSection* found = FindProfileSection(config.Profile, section);
  for (std::size_t i = 0; i < names.size(); ++i) {
    TConfiguredPoint& point = list.Points.emplace_back();
    point.Name = names[i];
    point.ListedValue = ReadValue(config.Profile, section, names[i], "", ProfileValueBufferSize);
    // A listing is the section's keys in file order, so entry i is its key i.
    if (found != nullptr && i < found->ListedCount) {
      const std::size_t at = found->FirstListed + i;
      point.Line = config.Profile.KeyLines[at];
      point.OwnValue = std::string(ProfileText(config.Profile, config.Profile.Keys[at].Value));
    }
  }
  // This has to wait until the list is complete, because TakesFrom indexes anywhere in it.
  FindFirstsOfName(list.Points);
  for (TConfiguredPoint& point : list.Points) {
    // A later duplicate converts the first point's value. An empty value converts DefaultAddress
    // instead.
    const std::string& value = list.Points[point.TakesFrom].ListedValue;
    point.Address = value.empty() ? std::string(DefaultAddress) : value;
    Convert(point);
  }
  return list;
}

}  // namespace

TConfiguration ReadConfiguredPoints(std::string bytes) {
  TConfiguration config;
  // The BOM is tested before the bytes are moved into the parser.
  config.Utf8Bom = bytes.starts_with("\xEF\xBB\xBF");
  config.Profile = ParseProfile(std::move(bytes), TProfileDetail::Lines);
  // ReadList reads config.Profile, so the profile has to be parsed first.
  config.Analog = ReadList(config, AnalogSection);
  config.Status = ReadList(config, StatusSection);
  config.ServerName =
      ReadValue(config.Profile, ServerSection, ServerNameKey, "", ProfileValueBufferSize);
  const TProfileSection* server = FindProfileSection(config.Profile, ServerSection);
  // This is 0 when there is no server section.
  config.ServerHeader = server != nullptr ? server->HeaderLine : 0;
  config.ServerKey = FindProfileLine(config.Profile, ServerSection, ServerNameKey);
  return config;
}

const TProfileLine& LineNumbered(const TConfiguration& config, uint32_t number) {
  // number runs from 1 to the count of lines. Passing 0 would index before the first line.
  return config.Profile.Lines[number - 1];
}

bool TelvixAccepts(const TConfiguration& config) {
  // Both conditions must hold: the server name and point counts pass, and no point's address is
  // invalid.
  return IsConfigurationAccepted(config.ServerName, config.Analog.Points.size(),
                                 config.Status.Points.size()) &&
         FirstInvalidPoint(config) == nullptr;
}

const TConfiguredPoint* FirstInvalidPoint(const TConfiguration& config) {
  // Analog points are scanned before status points. The returned pointer points into config and
  // lives as long as config does.
  for (const TConfiguredList* list : {&config.Analog, &config.Status}) {
    for (const TConfiguredPoint& point : list->Points) {
      if (!point.Valid) return &point;
    }
  }
  return nullptr;
}

// The three fields are joined with colons, as in 0:1:1.
std::string AddressText(const TAdrRec& record) {
  return std::to_string(record.Field1) + ":" + std::to_string(record.Field2) + ":" +
         std::to_string(record.Field3);
}
