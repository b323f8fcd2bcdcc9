#include "access/acquisition.h"

#include <algorithm>

#include "access/tmAccess.h"

namespace {

// Reads one list with read(count, addresses, records).
template <typename TRecord, typename TRead>
void ReadList(TAdr& addresses, std::vector<TRecord>& values, TAdr& batchAdr,
              std::vector<TRecord>& batchRecords, TRead read) {
  const std::size_t count = addresses.size();
  if (count <= static_cast<std::size_t>(BatchSize)) {
    read(static_cast<int16_t>(count), ArrayPointer(addresses), ArrayPointer(values));
    return;
  }
  const std::size_t batch = static_cast<std::size_t>(BatchSize);
  const std::size_t fullBatches = count / batch;
  const std::size_t remainder = count % batch;

  // One request of size records from list position first.
  const auto request = [&](std::size_t first, std::size_t size) {
    std::copy_n(addresses.begin() + static_cast<std::ptrdiff_t>(first), size, batchAdr.begin());
    std::fill(batchRecords.begin(), batchRecords.end(), TRecord{});
    read(static_cast<int16_t>(size), ArrayPointer(batchAdr), ArrayPointer(batchRecords));
    std::copy_n(batchRecords.begin(), size, values.begin() + static_cast<std::ptrdiff_t>(first));
  };

  batchAdr.resize(batch);
  batchRecords.resize(batch);
  for (std::size_t k = 0; k < fullBatches; ++k) request(k * batch, batch);
  batchAdr.resize(remainder);
  batchRecords.resize(remainder);
  request(fullBatches * batch, remainder);  // made also when the remainder is 0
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
