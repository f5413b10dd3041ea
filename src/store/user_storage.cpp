#include "database.h"

namespace lithona {

std::optional<Database> Database::FromUserStorage() {
  return std::nullopt;
}
bool Database::WriteToUserStorage() const {
  return false;
}

}  // namespace lithona
