// The font the whole UI is drawn in.
#pragma once

namespace lithona {

// Installs "Orbitron-Bold.ttf" at 21 pixels as the UI font, with
// "DejaVuSans-Bold.ttf" merged into it for the glyphs it lacks, both found by
// FindDataFile. Without the UI font Dear ImGui's built-in one stays; without
// the second the UI font stands alone; either is logged.
void InstallUiFont();

}  // namespace lithona
