#include "lithona.h"

namespace lithona {

void Lithona::RenderResult() {}

}  // namespace lithona
