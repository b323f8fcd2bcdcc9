// The profile look-ups through the program's own reader (the Linux build): the
// INI file is read and parsed once, and every listing and value comes from
// that one parse.
#include "config/profile_lookups.h"
#include "config/profile_reader.h"
#include "platform/platform.h"

namespace {

const TProfile& ProfileAt(const std::string& path) {
  static std::string parsedPath;
  static TProfile profile;
  static bool parsed = false;
  if (!parsed || parsedPath != path) {
    profile = ParseProfile(ReadRegularFile(path));
    parsedPath = path;
    parsed = true;
  }
  return profile;
}

}  // namespace

std::vector<std::string> ListProfileKeyNames(const std::string& iniPath,
                                             const std::string& section) {
  return ListKeyNames(ProfileAt(iniPath), section, ProfileKeyListBufferSize);
}

std::string ReadProfileValue(const std::string& iniPath, const std::string& section,
                             const std::string& key) {
  return ReadValue(ProfileAt(iniPath), section, key, "", ProfileValueBufferSize);
}
