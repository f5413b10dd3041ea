#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "material_summary.h"

namespace lithona {

class Lithona;

// One material in detail, shown in place of the idle panel: its samples on
// a plot and in a list, each removable, and its name, which can be changed.
struct MaterialView {
  bool IsOpen() const { return open; }
  void Open(const std::string& material);
  void Close() { open = false; }

  // The samples of the open material, brought up to date when the store
  // changed.
  const std::vector<MaterialSample>& Rows(const Database& database);

  bool open = false;
  std::string material;
  std::string nameEdit;  // the name field's text
  // A rename onto this known material waits for the user to confirm the
  // merge; `mergeFrom` is the material that was open then.
  std::optional<std::string> mergeInto;
  std::string mergeFrom;
  std::string problem;  // why the last rename was refused
  // The sample under the pointer, on the plot or in the list; highlighted in
  // both. Set by the frame that saw it, read by the next.
  std::optional<uint64_t> hovered;

  std::vector<MaterialSample> rows;
  uint64_t revision = std::numeric_limits<uint64_t>::max();
  std::string rowsMaterial;
};

// Draws the open material's view in the remaining content region; nothing
// when the material has no sample left.
void RenderMaterialView(Lithona& scanner);

}  // namespace lithona
