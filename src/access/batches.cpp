/*
 * Plans how a list of points is split into read requests.
 */
#include "access/batches.h"

namespace {

constexpr std::size_t Batch = static_cast<std::size_t>(BatchSize);

}  // namespace

std::vector<std::size_t> RequestSizes(std::size_t count) {
  if (count <= Batch) return {count};
  std::vector<std::size_t> sizes(count / Batch, Batch);
  // An exact multiple still gets a trailing empty request, so 600 points give {300, 300, 0}.
  sizes.push_back(count % Batch);
  return sizes;
}

std::size_t RequestOf(std::size_t position, std::size_t count) {
  return count <= Batch ? 1 : (position - 1) / Batch + 1;
}
