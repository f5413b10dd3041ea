#include "sample_export.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "file_replacement.h"
#include "sample_record.h"

namespace lithona {

bool ExportSampleFile(const std::string& path, const SampleMap& samples) {
  std::vector<const Database::Sample*> sorted;
  sorted.reserve(samples.size());
  for (const auto& [id, sample] : samples)
    sorted.push_back(&sample);
  std::sort(sorted.begin(), sorted.end(),
            [](const Database::Sample* a, const Database::Sample* b) { return a->id < b->id; });
  std::string text;
  for (const Database::Sample* sample : sorted) {
    AppendSampleRecord(text, *sample);
    text += '\n';
  }
  // Beside a file of the user's, where a fixed name could be one of theirs.
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string temporary = "." + name + ".lithona-" + std::to_string(getpid()) + ".tmp";
  FileStamp written;
  return ReplaceFile(path, temporary.c_str(), text, written);
}

}  // namespace lithona
