#include "sorted_merge.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

#include "sample_file.h"
#include "sample_record.h"

namespace lithona {

namespace {

bool IsBlankOrBreak(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Reads a number of type T at the front of `text` and the single space after
// it, as a save writes them; false for anything else.
template <typename T>
bool TakeField(std::string_view& text, T& value, int base) {
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value, base);
  if (error != std::errc() || end == last || *end != ' ') return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
  return true;
}

// The lines of a sample file text one by one, each checked to be a record
// as a save writes it: an id above the one before, a scan value and a count
// of at least 1, each followed by one space, and a material that starts with
// a visible character and does not end in "\r" (which reading drops). Such a
// line reads as one sample that CouldBeRecorded, with the very bytes it
// holds, so lines that are equal byte for byte need not be read at all.
class SavedLines {
 public:
  explicit SavedLines(std::string_view text) : rest_(text) { Advance(); }

  bool AtEnd() const { return atEnd_; }
  // Stopped at a line not as a save writes it.
  bool Refused() const { return refused_; }
  uint64_t Id() const { return id_; }
  std::string_view Line() const { return line_; }

  void Advance() {
    if (rest_.empty()) {
      atEnd_ = true;
      return;
    }
    const size_t end = rest_.find('\n');
    line_ = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    const uint64_t before = id_;
    if (!Check(line_) || (started_ && id_ <= before)) {
      refused_ = true;
      atEnd_ = true;
    }
    started_ = true;
  }

 private:
  bool Check(std::string_view line) {
    int32_t scan = 0, quantity = 0;
    return TakeField(line, id_, 16) && id_ != 0 && TakeField(line, scan, 10) && scan >= 1 &&
           TakeField(line, quantity, 10) && quantity >= 1 && !line.empty() && !IsBlankOrBreak(line.front()) &&
           line.back() != '\r';
  }

  std::string_view rest_;
  std::string_view line_;
  uint64_t id_ = 0;
  bool started_ = false;
  bool atEnd_ = false;
  bool refused_ = false;
};

// One id whose sample differs between the two texts: as it was in the
// baseline and as it is in the file (nothing where a text lacks it).
struct TextChange {
  uint64_t id = 0;
  std::optional<Database::Sample> before;
  std::optional<Database::Sample> after;
};

}  // namespace

bool MergeSortedTexts(std::string_view baseline, std::string_view file, Database& database) {
  SavedLines was(baseline), is(file);
  std::vector<TextChange> changes;
  while (!was.AtEnd() || !is.AtEnd()) {
    if (!is.AtEnd() && (was.AtEnd() || is.Id() < was.Id())) {
      changes.push_back({is.Id(), std::nullopt, ParseSampleRecord(is.Line())});
      is.Advance();
    } else if (!was.AtEnd() && (is.AtEnd() || was.Id() < is.Id())) {
      changes.push_back({was.Id(), ParseSampleRecord(was.Line()), std::nullopt});
      was.Advance();
    } else {
      // The same id in both: the common case, decided without reading the
      // line unless its bytes differ.
      if (was.Line() != is.Line()) {
        TextChange change{is.Id(), ParseSampleRecord(was.Line()), ParseSampleRecord(is.Line())};
        if (change.before != change.after) changes.push_back(std::move(change));
      }
      was.Advance();
      is.Advance();
    }
  }
  if (was.Refused() || is.Refused()) return false;

  // Samples the other window added only add to the profiles; a replacement
  // or a removal has them rebuilt, since subtracting from a sum of doubles
  // would leave rounding behind (see ApplyChanges).
  bool rebuild = false;
  for (TextChange& change : changes) {
    const auto mine = database.samples.find(change.id);
    // This window's own change (an addition, a replacement, a removal) wins
    // over the other window's; where it left the sample alone, the file's
    // version is taken.
    const bool untouchedHere = change.before
                                   ? mine != database.samples.end() && mine->second == *change.before
                                   : mine == database.samples.end();
    if (!untouchedHere) continue;
    if (!change.before) {
      database.TakeNewSample(std::move(*change.after));
    } else if (change.after) {
      mine->second = std::move(*change.after);
      rebuild = true;
    } else {
      database.samples.erase(mine);
      rebuild = true;
    }
  }
  if (rebuild) database.RecalculateProfiles();
  return true;
}

}  // namespace lithona
