// A second process on the sample file, for tests that need one: another
// user's process (permissions), or one killed in the middle of a save. It
// uses the user storage that XDG_DATA_HOME names, like the program.
//
//   sample_file_child add SCAN      loads, records one Gold sample of SCAN
//                                   as the program does (Append); prints "saved ID" or "refused:
//                                   REASON", after "problem: ..." when the
//                                   load failed. Exit status 0 when saved.
//   sample_file_child save-loop     loads, then records one sample after
//                                   another, saving them by turns with
//                                   Append and Save, printing each id (hex)
//                                   once its save has returned true, until
//                                   it is killed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "capture.h"
#include "database.h"
#include "sample_file_sync.h"

namespace {

using lithona::Database;

int Add(lithona::SampleFileSync& sync, Database& database, int32_t scan) {
  const Database::Sample sample{Database::GenerateID(), scan, 1, "Gold"};
  database.AddSample(sample);
  if (!sync.Append(database, sample)) {
    std::printf("refused: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("saved %llx\n", static_cast<unsigned long long>(sample.id));
  return 0;
}

int SaveLoop(lithona::SampleFileSync& sync, Database& database) {
  for (int32_t scan = 3000;; ++scan) {
    const Database::Sample sample{Database::GenerateID(), scan, 1, "Gold"};
    database.AddSample(sample);
    if (!(scan % 2 ? sync.Append(database, sample) : sync.Save(database))) {
      std::fprintf(stderr, "save failed: %s\n", SDL_GetError());
      return 1;
    }
    std::printf("%llx\n", static_cast<unsigned long long>(sample.id));
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The trace lines and the log are not what the parent reads.
  lithona::test::CaptureStderr quiet;
  lithona::test::CaptureSdlLog quietLog;
  lithona::SampleFileSync sync;
  Database database;
  if (std::optional<Database> loaded = sync.Load()) database = std::move(*loaded);
  if (!sync.problem.empty()) std::printf("problem: %s\n", sync.problem.c_str());
  if (argc == 3 && std::strcmp(argv[1], "add") == 0) return Add(sync, database, std::atoi(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], "save-loop") == 0) return SaveLoop(sync, database);
  std::fprintf(stderr, "usage: %s add SCAN | save-loop\n", argv[0]);
  return 2;
}
