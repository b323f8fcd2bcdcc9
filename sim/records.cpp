#include "records.h"

#include <cstring>

namespace {

// The IEEE single nearest to number, as its 32 bits: an analog value reads as
// an ordinary number, the address in its decimal digits. Converting an integer
// rounds once, so every build gives the same bits.
uint32_t SingleBits(uint64_t number) {
  const auto single = static_cast<float>(number);
  uint32_t bits = 0;
  std::memcpy(&bits, &single, sizeof bits);
  return bits;
}

// Most runs have no overrides, and a large snapshot asks for every point.
const AddressOverride* FindOverride(const TAdrRec& address, const Settings& settings) {
  if (settings.overrides.empty()) return nullptr;
  const auto found =
      settings.overrides.find(AddressKey(address.Field1, address.Field2, address.Field3));
  return found == settings.overrides.end() ? nullptr : &found->second;
}

bool IsUnwritten(const TAdrRec& address, const Settings& settings) {
  const AddressOverride* entry = FindOverride(address, settings);
  return entry != nullptr && entry->unwritten;
}

// Junk in the ignored bytes: each holds 0xA0 plus its offset (0xB0 plus its
// offset in a status record); the fields read are set over it.
constexpr TAPRec AnalogJunk = {{0xA0, 0xA1, 0xA2, 0xA3},
                               {0xA4, 0xA5},
                               0xA6,
                               {0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF}};
constexpr TSPRec StatusJunk = {0xB0, {0xB1, 0xB2, 0xB3}};

TAPRec AnalogRecord(const TAdrRec& address, const Settings& settings) {
  const uint64_t f1 = address.Field1, f2 = address.Field2, f3 = address.Field3;
  uint32_t value = SingleBits(f1 * 1000000 + f2 * 1000 + f3);
  uint8_t flags =
      static_cast<uint8_t>(((f1 + f2 + f3) % 4) | ((f2 & 1) ? 0x04 : 0) | ((f3 & 1) ? 0x80 : 0));
  if (const AddressOverride* entry = FindOverride(address, settings)) {
    if (entry->value) value = *entry->value;
    if (entry->flags) flags = *entry->flags;
  }
  TAPRec record = AnalogJunk;
  for (int i = 0; i < 4; ++i) record.Value[i] = static_cast<uint8_t>(value >> (8 * i));
  record.Flags = flags;
  return record;
}

TSPRec StatusRecord(const TAdrRec& address, const Settings& settings) {
  uint8_t state = static_cast<uint8_t>(address.Field1 * 7u + address.Field2 * 3u + address.Field3);
  if (const AddressOverride* entry = FindOverride(address, settings)) {
    if (entry->state) state = *entry->state;
  }
  TSPRec record = StatusJunk;
  record.State = state;
  return record;
}

// A large snapshot asks for every point: the loop lives beside the records.
template <typename TRecord, typename TMake>
void WriteRecords(int count, const TAdrRec* addresses, TRecord* records, const Settings& settings,
                  TMake make) {
  for (int i = 0; i < count; ++i) {
    if (!IsUnwritten(addresses[i], settings)) records[i] = make(addresses[i], settings);
  }
}

}  // namespace

void WriteAnalogRecords(int count, const TAdrRec* addresses, TAPRec* records,
                        const Settings& settings) {
  WriteRecords(count, addresses, records, settings, AnalogRecord);
}

void WriteStatusRecords(int count, const TAdrRec* addresses, TSPRec* records,
                        const Settings& settings) {
  WriteRecords(count, addresses, records, settings, StatusRecord);
}
