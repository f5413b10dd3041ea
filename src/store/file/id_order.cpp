#include "id_order.h"

#include <array>
#include <cstddef>

namespace lithona {

void SortById(std::vector<SampleById>& order, std::vector<SampleById>& scratch) {
  constexpr int kBytes = 8;
  // Every byte's counts in one pass over the ids.
  std::array<std::array<size_t, 256>, kBytes> counts{};
  for (const SampleById& entry : order) {
    const uint64_t key = entry.first;
    for (int byte = 0; byte < kBytes; ++byte)
      ++counts[byte][(key >> (8 * byte)) & 0xff];
  }
  scratch.resize(order.size());
  for (int byte = 0; byte < kBytes; ++byte) {
    std::array<size_t, 256>& count = counts[byte];
    // A byte all ids share leaves the order as it is.
    if (count[(order.empty() ? 0 : order.front().first >> (8 * byte)) & 0xff] == order.size()) continue;
    size_t start = 0;
    for (size_t& slot : count) {
      const size_t n = slot;
      slot = start;
      start += n;
    }
    for (const SampleById& entry : order)
      scratch[count[(entry.first >> (8 * byte)) & 0xff]++] = entry;
    order.swap(scratch);
  }
}

}  // namespace lithona
