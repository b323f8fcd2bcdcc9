// An open-addressing index from names to positions. The caller keeps the
// names and says how a probe compares with a stored position; the index keeps
// only 8-byte slots of hash bits and position side by side, so a look-up
// touches one cache line or two, however many names there are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "shared/name_hash.h"

class TNameIndex {
 public:
  static constexpr uint32_t None = UINT32_MAX;

  // Empties the index and keeps its room.
  void Clear() {
    if (Count == 0) return;
    std::fill(Slots.begin(), Slots.end(), TSlot{0, None});
    Count = 0;
  }

  // Room for count names without growing.
  void Reserve(std::size_t count) {
    if (count * 2 > Slots.size()) Rehash(count * 2);
  }

  // Asks for the cache line where a look-up of hash starts, ahead of it. The
  // index must have room (see Reserve).
  void Prefetch(uint64_t hash) const {
    __builtin_prefetch(Slots.data() + (static_cast<uint32_t>(hash) & Mask()));
  }

  // The position stored under an equal name, or None. same(position) tells
  // whether the probe's name equals the one at position.
  template <typename TSame>
  uint32_t Find(uint64_t hash, TSame same) const {
    if (Slots.empty()) return None;
    const auto bits = static_cast<uint32_t>(hash);
    for (std::size_t i = bits & Mask();; i = (i + 1) & Mask()) {
      const TSlot& slot = Slots[i];
      if (slot.Position == None) return None;
      if (slot.Bits == bits && same(slot.Position)) return slot.Position;
    }
  }

  // The position already stored under an equal name; otherwise stores and
  // returns position.
  template <typename TSame>
  uint32_t FindOrAdd(uint64_t hash, uint32_t position, TSame same) {
    if ((Count + 1) * 2 > Slots.size()) Rehash(Slots.empty() ? 16 : Slots.size() * 2);
    const auto bits = static_cast<uint32_t>(hash);
    for (std::size_t i = bits & Mask();; i = (i + 1) & Mask()) {
      TSlot& slot = Slots[i];
      if (slot.Position == None) {
        slot = {bits, position};
        ++Count;
        return position;
      }
      if (slot.Bits == bits && same(slot.Position)) return slot.Position;
    }
  }

 private:
  // The low 32 bits of the hash place the slot and sort out most unequal
  // names before same() is asked; an index never needs 2^32 slots.
  struct TSlot {
    uint32_t Bits;
    uint32_t Position;
  };

  std::size_t Mask() const { return Slots.size() - 1; }

  void Rehash(std::size_t atLeast) {
    std::size_t size = 16;
    while (size < atLeast) size *= 2;
    std::vector<TSlot> old;
    SizeArrayOnce(old, size, TSlot{0, None});
    old.swap(Slots);
    for (const TSlot& slot : old) {
      if (slot.Position == None) continue;
      std::size_t i = slot.Bits & Mask();
      while (Slots[i].Position != None) i = (i + 1) & Mask();
      Slots[i] = slot;
    }
  }

  std::vector<TSlot> Slots;
  std::size_t Count = 0;
};
