/*
 * Recovers rock quads from Dear ImGui's finished draw data: commands are matched by texture
 * pointer against the scanner's rock frames, then rectangles are rebuilt from indexed vertices.
 */
#include "drawn_images.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

namespace lithona::test {

std::vector<DrawnImage> DrawnRockImages(const Lithona& scanner) {
  std::vector<DrawnImage> images;
  const ImDrawData* data = ImGui::GetDrawData();
  if (!data) return images;
  for (const ImDrawList* list : data->CmdLists) {
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;
      auto* texture = reinterpret_cast<SDL_Texture*>(static_cast<intptr_t>(cmd.GetTexID()));
      if (std::find(scanner.rockFrames.begin(), scanner.rockFrames.end(), texture) ==
          scanner.rockFrames.end())
        continue;
      // Consecutive images of one texture share a draw command, so the quads
      // (six indices each) are read one by one.
      for (unsigned quad = 0; quad + 6 <= cmd.ElemCount; quad += 6) {
        // Starts inside out, so the first vertex added sets both corners.
        DrawnImage image{texture, ImRect(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX), 0};
        for (unsigned k = 0; k < 6; ++k) {
          // Index values count from the command's VtxOffset, not from the start of the vertex
          // buffer.
          const ImDrawVert& vertex =
              list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + quad + k]];
          image.rect.Add(vertex.pos);
          // The sixth vertex's colour is the one kept.
          image.tint = vertex.col;
        }
        images.push_back(image);
      }
    }
  }
  return images;
}

}  // namespace lithona::test
