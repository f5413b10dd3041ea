#include "console_output.h"

namespace lithona {

// A POSIX program inherits its terminal's streams, and SDL writes its log
// lines to standard error there: nothing to do.
void ReachStartingConsole() {}

}  // namespace lithona
