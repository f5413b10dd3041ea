// Lithona: tells what a cluster of rocks is made of from its scan value.
#include "engine.h"
#include "lithona.h"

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
