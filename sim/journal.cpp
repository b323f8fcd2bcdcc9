/*
 * Formats the one line logged per exported call and appends it to the journal, opening and closing
 * the file for each line. Strings appear escaped in quotes or as null, pointers only as null or
 * ptr, and a read line ends with every address as F1:F2:F3.
 */
#include "journal.h"

#include <cstdio>

#include "escape.h"

namespace {

std::string StringField(const char* text) {
  return text == nullptr ? "null" : Quoted(text);
}

std::string PointerField(const void* pointer) {
  return pointer == nullptr ? "null" : "ptr";
}

}  // namespace

std::string InitJournalLine(const char* server, const char* arg2, int32_t result) {
  return "tmInit server=" + StringField(server) + " arg2=" + StringField(arg2) +
         " result=" + std::to_string(result);
}

std::string ReadJournalLine(const char* function, int16_t count, const TAdrRec* adr,
                            const void* rec, const char* time, const int32_t* zero) {
  std::string line = std::string(function) + " count=" + std::to_string(count) +
                     " adr=" + PointerField(adr) + " rec=" + PointerField(rec) +
                     " time=" + StringField(time);
  if (zero != nullptr) line += " zero=" + std::to_string(*zero);
  line += " adrs=";
  if (adr != nullptr) {
    // Reads count entries from adr; a zero or negative count lists nothing after adrs=.
    for (int i = 0; i < count; ++i) {
      if (i > 0) line += ',';
      line += std::to_string(adr[i].Field1) + ':' + std::to_string(adr[i].Field2) + ':' +
              std::to_string(adr[i].Field3);
    }
  }
  return line;
}

bool AppendJournalLine(const std::string& path, const std::string& line) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return false;
  const std::string text = line + '\n';
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The file is closed even after a short write, and a failed close also reports failure.
  return std::fclose(file) == 0 && written;
}
