/*
 * Builds the point plan of --check-config. It starts with a server line, then one table of every
 * analog point and then every status point, each with its 1-based position, its name converted
 * from Windows-1251, its address or "invalid", and the request RequestOf gives it. It ends with
 * one line per list giving the count and sizes of the requests from RequestSizes.
 */
#include "telvix-dump/point_plan.h"

#include "access/batches.h"
#include "telvix-dump/cp1251_text.h"
#include "telvix-dump/text_table.h"

namespace {

void AppendRows(const TConfiguredList& list, const char* kind,
                std::vector<std::vector<std::string>>& rows) {
  const std::size_t count = list.Points.size();
  for (std::size_t i = 0; i < count; ++i) {
    const TConfiguredPoint& point = list.Points[i];
    rows.push_back({kind, std::to_string(i + 1), Cp1251ToUtf8(point.Name),
                    point.Valid ? AddressText(point.Record) : "invalid",
                    std::to_string(RequestOf(i + 1, count))});
  }
}

std::string RequestsLine(const char* kind, const TConfiguredList& list) {
  const std::vector<std::size_t> sizes = RequestSizes(list.Points.size());
  std::string text = std::string(kind) + " points: " + std::to_string(list.Points.size()) +
                     ", read in " + std::to_string(sizes.size()) +
                     (sizes.size() == 1 ? " request" : " requests") + " of ";
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    text += (i > 0 ? ", " : "") + std::to_string(sizes[i]);
  }
  return text + "\n";
}

}  // namespace

std::string FormatPointPlan(const TConfiguration& config) {
  std::vector<std::vector<std::string>> rows;
  AppendRows(config.Analog, "analog", rows);
  AppendRows(config.Status, "status", rows);
  // An empty server name shows as "(none)".
  const std::string server = config.ServerName.empty() ? "(none)" : Cp1251ToUtf8(config.ServerName);
  std::string out = "server: " + server + "\n\n";
  out += FormatTextTable({{"list"}, {"position", true}, {"name"}, {"address"}, {"request", true}},
                         rows);
  out += "\n" + RequestsLine("analog", config.Analog) + RequestsLine("status", config.Status);
  return out;
}
