// The exported functions: load the simulation settings, journal each call,
// crash where asked, and answer with records.
#define TMACCESS_BUILDING_LIBRARY
#include "tmaccess_exports.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "crash.h"
#include "escape.h"
#include "journal.h"
#include "records.h"
#include "settings.h"

namespace {

// What the latest tmInit left behind for the read calls that follow.
struct Session {
  bool loaded = false;
  Settings settings;
  bool writesRecords = false;      // the latest tmInit matched a connect rule that writes records
  bool journalComplained = false;  // one stderr line per load about a failing journal
};

std::mutex sessionMutex;
Session session;

void Complain(const std::string& problem) {
  const std::string line = "tmaccess stand-in: " + problem + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// (Re)reads the settings named by TMACCESS_SIM, or takes the built-in default.
void LoadSession() {
  session = Session{};
  session.loaded = true;
  const char* path = std::getenv("TMACCESS_SIM");
  if (path == nullptr || *path == '\0') {
    session.settings = DefaultSettings();
    return;
  }
  LoadedSettings loaded = LoadSettingsFile(path);
  if (!loaded.error.empty()) Complain(loaded.error + "; acting as an unreachable server");
  session.settings = std::move(loaded.settings);
}

// The line is made only when a journal is kept, so that a run without one
// spends nothing on it.
template <typename MakeLine>
void Journal(MakeLine makeLine) {
  const std::string& path = session.settings.journalPath;
  if (path.empty() || AppendJournalLine(path, makeLine()) || session.journalComplained) return;
  session.journalComplained = true;
  Complain("cannot append to journal " + Quoted(path));
}

const ConnectRule* FindRule(const char* server) {
  if (server == nullptr) return nullptr;
  const Settings& settings = session.settings;
  const auto exact = settings.servers.find(server);
  if (exact != settings.servers.end()) return &exact->second;
  if (*server != '\0' && settings.anyServer) return &*settings.anyServer;
  return nullptr;
}

// Whether a read call answers with records at all.
bool WritesRecords(const TAdrRec* adr, const void* rec) {
  return session.writesRecords && adr != nullptr && rec != nullptr;
}

}  // namespace

extern "C" {

TMACCESS_EXPORT int32_t TMACCESS_CALL tmInit(const char* server, const char* arg2) {
  std::lock_guard<std::mutex> lock(sessionMutex);
  LoadSession();
  const ConnectRule* rule = FindRule(server);
  const int32_t result = rule == nullptr ? 0 : static_cast<int32_t>(rule->result);
  session.writesRecords = rule != nullptr && rule->writesRecords;
  Journal([&] { return InitJournalLine(server, arg2, result); });
  CrashNow(session.settings.crash[InitFunction]);
  return result;
}

TMACCESS_EXPORT int32_t TMACCESS_CALL tmAnalogByList(int16_t count, TAdrRec* adr, TAPRec* rec,
                                                     const char* time, int32_t zero) {
  std::lock_guard<std::mutex> lock(sessionMutex);
  if (!session.loaded) LoadSession();
  Journal([&] { return ReadJournalLine("tmAnalogByList", count, adr, rec, time, &zero); });
  CrashNow(session.settings.crash[AnalogFunction]);
  if (WritesRecords(adr, rec)) WriteAnalogRecords(count, adr, rec, session.settings);
  return 0;
}

TMACCESS_EXPORT int32_t TMACCESS_CALL tmStatusByListEx(int16_t count, TAdrRec* adr, TSPRec* rec,
                                                       const char* time) {
  std::lock_guard<std::mutex> lock(sessionMutex);
  if (!session.loaded) LoadSession();
  Journal([&] { return ReadJournalLine("tmStatusByListEx", count, adr, rec, time, nullptr); });
  CrashNow(session.settings.crash[StatusFunction]);
  if (WritesRecords(adr, rec)) WriteStatusRecords(count, adr, rec, session.settings);
  return 0;
}
}
