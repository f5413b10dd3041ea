#include "console_output.h"

namespace lithona {

// A POSIX program inherits its terminal's streams: nothing to join.
void ReachStartingConsole() {}

}  // namespace lithona
