/*
 * Computes the store's mean per-rock value; the other members here return fixed values or leave
 * the store as it is.
 */
#include "database.h"

namespace lithona {

uint64_t Database::GenerateID() {
  return 0;
}
void Database::AddSample(const Sample&) {}
void Database::RecalculateProfiles() {}
Prediction Database::Predict(int32_t) const {
  return {0, "Unknown", 0.002};
}
float Database::GetError(int32_t, int32_t, const std::string&) const {
  return 0.0f;
}
std::string Database::MatchMaterialPrefix(std::string_view) const {
  return {};
}
double Database::MeanScanValue() const {
  // Emptiness is tested first, since 0.0 / 0 would give NaN; a sum of 9000 over 2 samples gives
  // 4500.
  return samples.empty() ? 4000.0 : perRockSum / samples.size();
}

}  // namespace lithona
