#include "sample_load.h"

#include <string>
#include <utility>

#include "fresh_ids.h"
#include "sample_file.h"
#include "trace.h"

namespace lithona {

namespace {

// The long way: every record in an array first.
Database LoadThroughRecords(std::string_view text,
                            const std::function<void(const std::vector<size_t>&)>& noteBadLines) {
  SampleFileContents contents = ParseSampleFile(text);
  noteBadLines(contents.badLines);
  AssignFreshIds(contents.records);
  return Database::FromRecords(contents.records);
}

}  // namespace

Database LoadSampleText(std::string_view text,
                        const std::function<void(const std::vector<size_t>&)>& noteBadLines) {
  const size_t room = RecordRoomFor(text);
  Database database;
  database.samples.reserve(room);  // no rehashing as it fills
  // The samples in file order, for their trace lines: a pointer a line
  // rather than a copy of each record.
  std::vector<const Database::Sample*> order;
  order.reserve(room);
  std::vector<size_t> badLines;
  // A record without an id needs the whole file's ids before it gets one,
  // and a repeated id an "Updated sample: " line and a rebuild of the
  // profiles: nothing is traced yet, so the long way can start afresh.
  const bool direct = ReadSampleRecords(
      text,
      [&](Database::Sample&& record) {
        if (record.id == 0) return false;
        const Database::Sample* stored = database.TakeNewSample(std::move(record));
        if (stored != nullptr) order.push_back(stored);
        return stored != nullptr;
      },
      badLines);
  if (!direct) return LoadThroughRecords(text, noteBadLines);

  noteBadLines(badLines);
  // Every sample was new, so each is traced as added, in file order, in
  // large pieces as FromRecords writes them.
  std::string lines = trace::PieceBuffer();
  for (const Database::Sample* sample : order) {
    trace::AppendAdded(lines, *sample);
    trace::WriteWhenFull(lines);
  }
  trace::Write(lines);
  return database;
}

}  // namespace lithona
