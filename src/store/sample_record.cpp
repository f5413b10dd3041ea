/*
 * Defines a sample's stream operators, which return the given stream for chaining.
 */
#include <istream>
#include <ostream>

#include "database.h"

namespace lithona {

std::ostream& operator<<(std::ostream& out, const Database::Sample&) {
  return out;
}
std::istream& operator>>(std::istream& in, Database::Sample&) {
  return in;
}

}  // namespace lithona
