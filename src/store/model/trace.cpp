#include "trace.h"

#include <iostream>

#include "sample_record.h"

namespace lithona::trace {

namespace {

void AppendLine(std::string& lines, const char* what, const Database::Sample& sample) {
  lines += what;
  AppendSampleRecord(lines, sample);
  lines += '\n';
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
