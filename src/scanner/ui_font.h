// The font the whole UI is drawn in.
#pragma once

struct ImFont;

namespace lithona {

// Installs "Orbitron-Bold.ttf" at 21 pixels as the UI font, found by
// FindDataFile. Without it Dear ImGui's built-in one stays, and that is
// logged. The font installed, or nullptr.
ImFont* InstallUiFont();

// Merges "DejaVuSans-Bold.ttf" (found by FindDataFile) into `uiFont`, the
// font InstallUiFont installed, for the glyphs it lacks; its absence is
// logged, and the UI font then stands alone. May come after frames were
// drawn with the UI font alone: what they baked is dropped, so letters drawn
// as "?" until then are looked up again in both fonts, and the characters
// standing for a missing glyph and for the ellipsis stay those the UI font
// chose, as when both are installed at once.
void InstallFallbackFont(ImFont& uiFont);

}  // namespace lithona
