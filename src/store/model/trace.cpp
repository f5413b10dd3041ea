#include "trace.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <string_view>

#include "sample_record.h"

namespace lithona::trace {

namespace {

// Bytes of trace lines a load collects before it writes them out.
constexpr size_t kPiece = 64 * 1024;

void AppendLine(std::string& lines, std::string_view what, const Database::Sample& sample) {
  // Written in place into room made once, then cut to what it took: a load
  // writes 100,000 of these, and appending piece by piece checked the room
  // and moved the end for every piece.
  const size_t start = lines.size();
  lines.resize(start + what.size() + kMaxRecordBytesBesideMaterial + sample.material.size() + 1);
  char* out = std::copy(what.begin(), what.end(), lines.data() + start);
  out = WriteSampleRecord(out, sample);
  *out++ = '\n';
  lines.resize(static_cast<size_t>(out - lines.data()));
}

}  // namespace

void AppendAdded(std::string& lines, const Database::Sample& sample) {
  AppendLine(lines, "Added new sample: ", sample);
}

void AppendUpdated(std::string& lines, const Database::Sample& sample) {
  AppendLine(lines, "Updated sample: ", sample);
}

void AppendRemoved(std::string& lines, const Database::Sample& sample) {
  AppendLine(lines, "Removed sample: ", sample);
}

void Write(const std::string& lines) {
  std::cerr << lines;
}

std::string PieceBuffer() {
  std::string lines;
  lines.reserve(kPiece + 256);  // a piece and the line that fills it
  return lines;
}

void WriteWhenFull(std::string& lines) {
  if (lines.size() < kPiece) return;
  Write(lines);
  lines.clear();
}

void Likely(int32_t count, const std::string& material, double error) {
  std::cerr << "Likely " << count << "x " << material << " (error " << error * 100 << "%)\n";
}

void MaterialChosen(const std::string& material) {
  std::cerr << "Material chosen: " << material << "\n";
}

void CurrentBuffer(std::string_view text) {
  std::cerr << "Current buffer is " << text << "\n";
}

}  // namespace lithona::trace
