// Lithona: tells what a cluster of rocks is made of from its scan value.
// Where the engine and the scanner meet: the engine runs the scanner as its
// Application. The whole run, in order: the command line; an export without
// a window, or the window as the last run left it; the scanner with the files
// named imported; the loop; the window remembered for the next run.
#include <cstdio>

#include "application.h"
#include "command_line.h"
#include "console_output.h"
#include "engine.h"
#include "export_samples.h"
#include "lithona.h"
#include "window_settings.h"

static_assert(lithona::Application<lithona::Lithona>);

int main(int argc, char** argv) {
  lithona::ReachStartingConsole();
  const lithona::CommandLine command = lithona::ReadCommandLine(argc, argv);
  if (!command.problem.empty()) {
    std::fprintf(stderr, "lithona: %s\n", command.problem.c_str());
    return 1;
  }
  // For scripts: no window, one line when it fails.
  if (command.exportTo) {
    const lithona::StoredExport exported = lithona::ExportStoredSamples(*command.exportTo);
    if (!exported.message.empty()) std::fprintf(stderr, "lithona: %s\n", exported.message.c_str());
    return exported.written ? 0 : 1;
  }

  // The engine knows nothing of where settings are kept: it is told where
  // the window opens.
  const lithona::WindowSettings settings = lithona::LoadWindowSettings();
  lithona::Engine engine("Lithona", 480, 700, {settings.position, settings.onTop, settings.size});
  // Without a display, a window or a renderer there is nothing to show: the
  // engine has said why.
  if (!engine.Started()) return 1;
  {
    lithona::Lithona scanner(engine.renderer);
    scanner.RestoreSettings(settings);
    scanner.ImportAtStart(command.imports);
    engine.Run(scanner);
    lithona::WindowSettings kept = scanner.CurrentWindowSettings();
    if (!engine.PlacesItsWindow()) kept.position = settings.position;  // the last one known
    lithona::SaveWindowSettings(kept);
  }
  return 0;
}
