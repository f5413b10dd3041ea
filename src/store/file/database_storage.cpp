// The two members of Database (database.h, in the model) that keep the store
// in the sample file: defined here, beside the file, so that the model needs
// nothing of it.
#include <optional>

#include "database.h"
#include "sample_file_sync.h"
#include "user_storage.h"

namespace lithona {

std::optional<Database> Database::FromUserStorage() {
  return SampleFileSync().Load();
}

bool Database::WriteToUserStorage() const {
  return SaveToUserStorage(*this);
}

}  // namespace lithona
