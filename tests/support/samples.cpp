/*
 * Builds samples and stores for tests and puts them into forms that compare easily. Stores are
 * filled through Database::AddSample, so they come about as the program's own do.
 */
#include "samples.h"

#include <chrono>
#include <sstream>

#include "capture.h"
#include "sample_record.h"

namespace lithona::test {

std::string Record(const Sample& sample) {
  std::ostringstream out;
  out << sample;
  return std::move(out).str();
}

std::map<uint64_t, Sample> Sorted(const Database& database) {
  return {database.samples.begin(), database.samples.end()};
}

std::map<uint64_t, Sample> Sorted(const std::vector<Sample>& samples) {
  std::map<uint64_t, Sample> sorted;
  for (const Sample& sample : samples)
    sorted[sample.id] = sample;
  return sorted;
}

uint64_t NowSeconds() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

Database StoreOf(const std::vector<Sample>& samples) {
  // Lives until the return, so it covers the trace lines of each AddSample below.
  const CaptureStderr quiet;
  Database database;
  for (const Sample& sample : samples)
    database.AddSample(sample);
  return database;
}

Database StoreOfMaterials(const std::vector<std::string>& materials) {
  std::vector<Sample> samples;
  // The id is taken before the push: the first material sees size 0 and gets id 1, the second gets
  // 2.
  for (const std::string& material : materials)
    samples.push_back({samples.size() + 1, 1000, 1, material});
  return StoreOf(samples);
}

}  // namespace lithona::test
