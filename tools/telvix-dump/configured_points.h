// The configuration as Telvix takes it: the server name and the two point
// lists, read with the program's own profile reader and address conversion,
// each point traced back to its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/profile_reader.h"
#include "shared/tma_defs.h"

struct TConfiguredPoint {
  std::string Name;         // as listed: bytes of the file
  std::size_t Line = 0;     // its key line; 0 when it cannot be told
  std::string OwnValue;     // the value its own line gives
  std::string ListedValue;  // the value reading the key by name gives
  // The point whose value this one converts: the first of the list with the
  // same name without regard to case (itself when it is that first).
  std::size_t TakesFrom = 0;
  std::string Address;  // the text converted: ListedValue of TakesFrom, or 0:1:1 when empty
  bool Valid = false;
  TAdrRec Record{};
  std::string Error;  // the conversion message when not Valid
};

struct TConfiguredList {
  const char* Section = "";
  std::vector<TConfiguredPoint> Points;
};

// Line numbers count from 1, as the reader numbers them; 0 is no line.
struct TConfiguration {
  TProfile Profile;      // with every line kept
  bool Utf8Bom = false;  // the bytes start with EF BB BF
  std::string ServerName;
  uint32_t ServerHeader = 0;  // the [Server] header reading finds
  uint32_t ServerKey = 0;     // the ServerName line reading finds
  TConfiguredList Analog;
  TConfiguredList Status;
};

// Line number of the configuration, from 1 to its count of lines.
const TProfileLine& LineNumbered(const TConfiguration& config, uint32_t number);

// Reads a configuration from the bytes of its file, as Telvix does: the key
// names as the 4 MiB listing gives them, each value read by name, every
// address converted (each point on its own, where Telvix stops at the first
// bad one).
TConfiguration ReadConfiguredPoints(std::string bytes);

// Whether Telvix runs with it: a server name, a point, and every address valid.
bool TelvixAccepts(const TConfiguration& config);

// The first invalid point, ".TI" before ".TS", as Telvix converts them; null
// when every address is valid.
const TConfiguredPoint* FirstInvalidPoint(const TConfiguration& config);

// "F1:F2:F3" of a stored address.
std::string AddressText(const TAdrRec& record);
