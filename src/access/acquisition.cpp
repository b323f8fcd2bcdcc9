#include "access/acquisition.h"

#include <algorithm>

#include "access/tmAccess.h"

namespace {

constexpr std::size_t Batch = static_cast<std::size_t>(BatchSize);

// Reads one list with read(count, addresses, records).
template <typename TRecord, typename TRead>
void ReadList(TAdr& addresses, std::vector<TRecord>& values, TAdr& batchAdr,
              std::vector<TRecord>& batchRecords, TRead read) {
  const std::size_t count = addresses.size();
  if (count <= Batch) {
    read(static_cast<int16_t>(count), ArrayPointer(addresses), ArrayPointer(values));
    return;
  }
  batchAdr.reserve(Batch);
  batchRecords.reserve(Batch);
  std::size_t first = 0;
  for (const std::size_t size : RequestSizes(count)) {
    const auto from = static_cast<std::ptrdiff_t>(first);
    batchAdr.resize(size);
    batchRecords.resize(size);
    std::copy_n(addresses.begin() + from, size, batchAdr.begin());
    std::fill(batchRecords.begin(), batchRecords.end(), TRecord{});
    read(static_cast<int16_t>(size), ArrayPointer(batchAdr), ArrayPointer(batchRecords));
    std::copy_n(batchRecords.begin(), size, values.begin() + from);
    first += size;
  }
}

}  // namespace

void AcquireValues(TRunValues& run) {
  TAdr batchAdr;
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
