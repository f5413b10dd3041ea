// One material in detail, shown in place of the idle panel: its samples on a
// plot and in a list, each removable, its name, which can be changed, the
// undo line and the export of its samples.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <SDL3/SDL_time.h>

#include "edit_history.h"
#include "material_summary.h"

namespace lithona {

struct MaterialView {
  // What the user asked of the view in one frame.
  struct Request {
    struct Rename {
      std::string from;
      std::string to;
    };
    bool back = false;               // Back was clicked
    std::optional<uint64_t> remove;  // the sample whose X was clicked
    // A new name entered (and checked), or a merge confirmed.
    std::optional<Rename> rename;
    bool undo = false;            // the undo line's Undo
    bool redo = false;            // and its Redo
    bool exportMaterial = false;  // Export... (this material's samples)
    bool closeReport = false;     // the report's close cross
  };

  bool IsOpen() const { return open; }
  // Shows `material`, forgetting what was entered for the one shown before.
  void Open(const std::string& material);
  void Close() { open = false; }

  // Draws the open material's view in the remaining content region: the
  // name row, the messages (why a new name was refused, the question a
  // merge asks, `report`: what the last export said), each but the question
  // with a cross that closes it, the line that offers to undo `history`'s
  // newest change, and the samples. Messages taller than what leaves the
  // list of samples a few rows scroll. `database` must have a profile for
  // the material. Returns what the user asked; a click on Back ends the
  // frame's drawing there.
  Request Draw(const Database& database, const EditHistory& history, const std::string& report);

  // The samples of the open material, brought up to date when the store
  // changed.
  const std::vector<MaterialSample>& Rows(const Database& database);

  // Kept from Open to the next Open: the material shown, the name field's
  // text, a merge that waits for the user to confirm it (into `mergeInto`,
  // of `mergeFrom`, the material open when it was asked) and why the last
  // new name was refused.
  bool open = false;
  std::string material;
  std::string nameEdit;
  std::optional<std::string> mergeInto;
  std::string mergeFrom;
  std::string problem;
  // The sample under the pointer, on the plot or in the list; highlighted in
  // both. Set by the frame that saw it, read by the next.
  std::optional<uint64_t> hovered;

  // The clock that says which day today is, for the list's dates (SDL's,
  // with its signature); tests fix it.
  std::function<bool(SDL_Time*)> clock = SDL_GetCurrentTime;

  // Kept across frames, until the store's revision or the material changes.
  std::vector<MaterialSample> rows;
  uint64_t revision = std::numeric_limits<uint64_t>::max();
  std::string rowsMaterial;
};

}  // namespace lithona
