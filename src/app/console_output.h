#pragma once

namespace lithona {

// Makes standard output and standard error reach the terminal Lithona was
// started from, so the trace lines and messages show there. On POSIX systems
// they always do. A Windows program with a window of its own starts with no
// console: when it was started from one, its streams are joined to that
// console, unless they were redirected (to a file or a pipe), which works as
// it is. SDL's log lines go to standard error too, beside the trace lines,
// as they do on POSIX systems. Call it first thing in main.
void ReachStartingConsole();

}  // namespace lithona
