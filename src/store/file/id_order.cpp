#include "id_order.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace lithona {

namespace {

// The upper half of an id, its time in seconds, is sorted eleven bits a pass:
// 2,048 counters a pass stay in the first-level cache, and the three passes
// the upper half takes are fewer where its highest bits are the same for
// every id (they change every few months).
constexpr int kDigitBits = 11;
constexpr int kFirstBit = 32;
constexpr int kDigits = (64 - kFirstBit + kDigitBits - 1) / kDigitBits;
constexpr size_t kRadix = size_t{1} << kDigitBits;

size_t DigitOf(uint64_t id, int digit) {
  return static_cast<size_t>(id >> (kFirstBit + kDigitBits * digit)) & (kRadix - 1);
}

// Sorts by the upper half of the ids alone: a least-significant-digit radix
// sort that skips the digits every id shares.
void SortByUpperHalf(std::vector<SampleById>& order, std::vector<SampleById>& scratch) {
  // Every digit's counts in one pass over the ids.
  std::array<std::array<size_t, kRadix>, kDigits> counts{};
  for (const SampleById& entry : order)
    for (int digit = 0; digit < kDigits; ++digit)
      ++counts[digit][DigitOf(entry.first, digit)];
  scratch.resize(order.size());
  for (int digit = 0; digit < kDigits; ++digit) {
    std::array<size_t, kRadix>& count = counts[digit];
    // A digit all ids share leaves the order as it is.
    if (count[DigitOf(order.front().first, digit)] == order.size()) continue;
    size_t start = 0;
    for (size_t& slot : count) {
      const size_t n = slot;
      slot = start;
      start += n;
    }
    for (const SampleById& entry : order)
      scratch[count[DigitOf(entry.first, digit)]++] = entry;
    order.swap(scratch);
  }
}

}  // namespace

void SortById(std::vector<SampleById>& order, std::vector<SampleById>& scratch) {
  if (order.size() < 2) return;
  SortByUpperHalf(order, scratch);
  // Ids that share their upper half (samples recorded in the same second, or
  // written by hand with no time at all) now lie side by side: each such run
  // is sorted by the whole id. Recorded samples make runs of one or two, so
  // this pass is linear; a file written by hand is one run, sorted in
  // n log n.
  const auto byId = [](const SampleById& a, const SampleById& b) { return a.first < b.first; };
  for (auto run = order.begin(); run != order.end();) {
    const uint64_t upper = run->first >> kFirstBit;
    auto end = run + 1;
    while (end != order.end() && end->first >> kFirstBit == upper)
      ++end;
    if (end - run > 1) std::sort(run, end, byId);
    run = end;
  }
}

}  // namespace lithona
