// Open-addressing indexes from names to positions. The caller keeps the names
// and says how a probe compares with a stored position; an index keeps only
// slots of hash bits and position side by side, so a look-up touches one
// cache line or two, however many names there are. TNameIndex takes any
// positions and grows; TListIndex, with slots of half the size, indexes one
// list whose length is known in advance.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "shared/name_hash.h"

class TNameIndex {
 public:
  static constexpr uint32_t None = UINT32_MAX;

  // Room for count names without growing.
  void Reserve(std::size_t count) {
    if (count * 2 > Slots.size()) Rehash(count * 2);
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

// An index of one list of names by their positions in it, sized once for the
// list: 4-byte slots, each holding position + 1 in its low bits and, above
// them, as many bits of the hash as the list's length leaves (15 for 100,000
// names), so that most unequal names are told apart without asking.
class TListIndex {
 public:
  // Empties the index and gives it room for positions below count, keeping
  // the room it has when that is enough.
  void Prepare(std::size_t count) {
    const int positionBits = std::max(1, static_cast<int>(std::bit_width(count)));
    PositionMask = positionBits >= 32 ? UINT32_MAX : (uint32_t{1} << positionBits) - 1;
    std::size_t size = 16;
    while (size < count * 2) size *= 2;
    if (size > Slots.size()) {
      std::vector<uint32_t> fresh;
      SizeArrayOnce(fresh, size, uint32_t{0});
      Slots.swap(fresh);
    } else if (Used) {
      std::fill(Slots.begin(), Slots.end(), uint32_t{0});
    }
    Used = false;
  }

  // Asks for the cache line where a look-up of hash starts, ahead of it.
  void Prefetch(uint64_t hash) const { __builtin_prefetch(Slots.data() + Start(hash)); }

  // The position already stored under an equal name; otherwise stores and
  // returns position, which must lie below the count prepared for.
  template <typename TSame>
  uint32_t FindOrAdd(uint64_t hash, uint32_t position, TSame same) {
    Used = true;
    const uint32_t tag = Tag(hash);
    for (std::size_t i = Start(hash);; i = (i + 1) & (Slots.size() - 1)) {
      const uint32_t slot = Slots[i];
      if (slot == 0) {
        Slots[i] = tag | (position + 1);
        return position;
      }
      const uint32_t stored = (slot & PositionMask) - 1;
      if ((slot & ~PositionMask) == tag && same(stored)) return stored;
    }
  }

 private:
  std::size_t Start(uint64_t hash) const {
    return static_cast<uint32_t>(hash) & (Slots.size() - 1);
  }

  // The hash bits above the position's, taken from the top of the hash, which
  // the slot's place does not already tell.
  uint32_t Tag(uint64_t hash) const { return static_cast<uint32_t>(hash >> 32) & ~PositionMask; }

  std::vector<uint32_t> Slots;
  uint32_t PositionMask = 1;
  bool Used = false;
};
