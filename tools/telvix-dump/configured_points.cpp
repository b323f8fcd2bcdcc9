#include "telvix-dump/configured_points.h"

#include "config/address.h"
#include "config/configuration.h"
#include "config/profile_lookups.h"
#include "shared/raised_errors.h"

namespace {

// The line index of the first header of section, or NoHeader.
std::size_t FindHeader(const std::vector<TIniLine>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].Kind == TIniLineKind::Header && SameProfileName(lines[i].Name, section)) return i;
  }
  return NoHeader;
}

const TProfileSection* FindSection(const TProfile& profile, std::string_view section) {
  for (const TProfileSection& found : profile.Sections) {
    if (SameProfileName(found.Name, section)) return &found;
  }
  return nullptr;
}

// The line number of a listed key: its name points into the parsed text.
std::size_t KeyLine(const TConfiguration& config, const TProfileKey& key) {
  const std::size_t offset =
      static_cast<std::size_t>(key.Name.data() - config.Profile.Text->data());
  const TIniLine* line = LineAtOffset(config.Lines, offset);
  return line != nullptr ? line->Number : 0;
}

// Each point takes the value of the first point of its name, found as the
// conversion step finds it.
void FindFirstsOfName(std::vector<TConfiguredPoint>& points) {
  std::vector<std::string_view> names;
  names.reserve(points.size());
  for (const TConfiguredPoint& point : points) names.push_back(point.Name);
  const std::vector<std::size_t> firsts = FirstOfEachName(names);
  for (std::size_t i = 0; i < points.size(); ++i) points[i].TakesFrom = firsts[i];
}

void Convert(TConfiguredPoint& point) {
  const std::optional<std::string_view> bad = ConvertAddressFields(point.Address, point.Record);
  point.Valid = !bad;
  if (bad) point.Error = ConvertErrorText(std::string(*bad));
}

TConfiguredList ReadList(const TConfiguration& config, const char* section) {
  TConfiguredList list;
  list.Section = section;
  list.Header = FindHeader(config.Lines, section);
  const std::vector<std::string> names =
      ListKeyNames(config.Profile, section, ProfileKeyListBufferSize);
  const TProfileSection* found = FindSection(config.Profile, section);
  for (std::size_t i = 0; i < names.size(); ++i) {
    TConfiguredPoint& point = list.Points.emplace_back();
    point.Name = names[i];
    point.ListedValue = ReadValue(config.Profile, section, names[i], "", ProfileValueBufferSize);
    // A listing is the section's keys in file order, so entry i is its key i.
    if (found != nullptr && i < found->ListedCount) {
      const TProfileKey& key = config.Profile.Keys[found->FirstListed + i];
      point.Line = KeyLine(config, key);
      point.OwnValue = std::string(key.Value);
    }
  }
  FindFirstsOfName(list.Points);
  for (TConfiguredPoint& point : list.Points) {
    const std::string& value = list.Points[point.TakesFrom].ListedValue;
    point.Address = value.empty() ? std::string(DefaultAddress) : value;
    Convert(point);
  }
  return list;
}

// The line index of the key line that reading ServerName finds.
std::size_t FindServerKey(const TConfiguration& config) {
  if (config.ServerHeader == NoHeader) return NoHeader;
  for (std::size_t i = config.ServerHeader + 1; i < config.Lines.size(); ++i) {
    const TIniLine& line = config.Lines[i];
    if (line.Kind == TIniLineKind::Header) break;
    if ((line.Kind == TIniLineKind::Key || line.Kind == TIniLineKind::NoEquals) &&
        SameProfileName(line.Name, ServerNameKey)) {
      return i;
    }
  }
  return NoHeader;
}

}  // namespace

TConfiguration ReadConfiguredPoints(std::string bytes) {
  TConfiguration config;
  config.Utf8Bom = bytes.starts_with("\xEF\xBB\xBF");
  config.Profile = ParseProfile(std::move(bytes));
  config.Lines = SplitIniLines(*config.Profile.Text);
  config.Analog = ReadList(config, AnalogSection);
  config.Status = ReadList(config, StatusSection);
  config.ServerName =
      ReadValue(config.Profile, ServerSection, ServerNameKey, "", ProfileValueBufferSize);
  config.ServerHeader = FindHeader(config.Lines, ServerSection);
  config.ServerKey = FindServerKey(config);
  return config;
}

bool TelvixAccepts(const TConfiguration& config) {
  return IsConfigurationAccepted(config.ServerName, config.Analog.Points.size(),
                                 config.Status.Points.size()) &&
         FirstInvalidPoint(config) == nullptr;
}

const TConfiguredPoint* FirstInvalidPoint(const TConfiguration& config) {
  for (const TConfiguredList* list : {&config.Analog, &config.Status}) {
    for (const TConfiguredPoint& point : list->Points) {
      if (!point.Valid) return &point;
    }
  }
  return nullptr;
}

std::string AddressText(const TAdrRec& record) {
  return std::to_string(record.Field1) + ":" + std::to_string(record.Field2) + ":" +
         std::to_string(record.Field3);
}
