// Lithona: tells what a cluster of rocks is made of from its scan value.
// Where the engine and the scanner meet: the engine runs the scanner as its
// Application.
#include "application.h"
#include "engine.h"
#include "lithona.h"

static_assert(lithona::Application<lithona::Lithona>);

int main(int, char**) {
  lithona::Engine engine("Lithona", 480, 700);
  // Without a display, a window or a renderer there is nothing to show: the
  // engine has said why.
  if (!engine.Started()) return 1;
  {
    lithona::Lithona scanner(engine.renderer);
    engine.Run(scanner);
  }
  return 0;
}
