#include "sample_export.h"

#include "file_replacement.h"
#include "sample_file.h"

namespace lithona {

bool ExportSampleFile(const std::string& path, const SampleMap& samples) {
  FileStamp written;
  return ReplaceFile(path, FormatSampleFile(samples), written);
}

}  // namespace lithona
