/*
 * Runs both reads through one template: each lambda fixes the library call and request time, while
 * ReadList chooses between passing the caller's arrays directly and going through shared batch
 * buffers.
 */
#include "access/acquisition.h"

#include <cstring>
#include <type_traits>

#include "access/tmAccess.h"

namespace {

constexpr std::size_t Batch = static_cast<std::size_t>(BatchSize);

// Reads one list with read(count, addresses, records).
template <typename TRecord, typename TRead>
requires std::is_trivially_copyable_v<TRecord>
void ReadList(TAdr& addresses, std::vector<TRecord>& values, TAdr& batchAdr,
              std::vector<TRecord>& batchRecords, TRead read) {
  // values must already hold one record per address, since both paths write up to count entries
  // into it.
  const std::size_t count = addresses.size();
  if (count <= Batch) {
    read(static_cast<int16_t>(count), ArrayPointer(addresses), ArrayPointer(values));
    return;
  }
  batchAdr.reserve(Batch);
  batchRecords.reserve(Batch);
  std::size_t first = 0;
  // first advances by each size, so each request covers the next slice of both lists.
  for (const std::size_t size : RequestSizes(count)) {
    const std::size_t from = first;
    batchAdr.resize(size);
    batchRecords.resize(size);
    // Plain records: copied and cleared as bytes.
    std::memcpy(batchAdr.data(), addresses.data() + from, size * sizeof(TAdrRec));
    std::memset(static_cast<void*>(batchRecords.data()), 0, size * sizeof(TRecord));
    // The int16_t cast relies on every request size being at most Batch.
    read(static_cast<int16_t>(size), ArrayPointer(batchAdr), ArrayPointer(batchRecords));
    std::memcpy(static_cast<void*>(values.data() + from), batchRecords.data(),
                size * sizeof(TRecord));
    first += size;
  }
}

}  // namespace

void AcquireValues(TRunValues& run) {
  TAdr batchAdr;
  // batchAdr serves both lists; it is resized before each request, so leftovers from the analog
  // pass never reach a status request.
  TAP batchAP;
  TSP batchSP;
  const char* time = run.RequestTime.c_str();
  ReadList(run.TIAdr, run.TIVal, batchAdr, batchAP,
           [time](int16_t count, TAdrRec* adr, TAPRec* rec) {
             tmAnalogByList(count, adr, rec, time, 0);
           });
  ReadList(run.TSAdr, run.TSVal, batchAdr, batchSP,
           [time](int16_t count, TAdrRec* adr, TSPRec* rec) {
             tmStatusByListEx(count, adr, rec, time);
           });
}
