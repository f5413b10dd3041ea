// How the panels look, in one place: the colours they share, the style of
// their tables, messages (in red, closable, stacked), and rows pinned to the
// bottom of the window.
//
// Index of this file:
// [SECTION] Colours
// [SECTION] Tables
// [SECTION] Messages
// [SECTION] Tooltips and names too long for their place
// [SECTION] Rows pinned to the bottom
#pragma once

#include <string>

#include <imgui.h>

namespace lithona {

//-----------------------------------------------------------------------------
// [SECTION] Colours
//-----------------------------------------------------------------------------

// What the user must see: the error of a proposal, a refused entry or name,
// a failed save.
inline constexpr ImVec4 kErrorRed(0.8f, 0.0f, 0.0f, 1.0f);
// What deserves a look: materials too close to tell apart.
inline constexpr ImVec4 kWarningOrange(1.0f, 0.65f, 0.1f, 1.0f);
// The one material whose rock glows, and its yellow-green: the rock's tint
// and, translucent, its glow's.
inline constexpr const char* kGlowingMaterial = "Quantanium";
inline constexpr ImVec4 kQuantaniumTint(0.847f, 1.0f, 0.0f, 1.0f);

//-----------------------------------------------------------------------------
// [SECTION] Tables
//-----------------------------------------------------------------------------

// Begins a table of `columns` columns that scrolls within `height`, with
// striped rows, fixed columns and its header row frozen, as the materials
// list and a material's samples are drawn, and `moreFlags` (sorting, say).
// When `height` has no room for a row, keeps the space empty and returns
// false; the caller ends the table (ImGui::EndTable) only after true.
bool BeginListTable(const char* id, int columns, float height, ImGuiTableFlags moreFlags = 0);

// The width of a fixed column that must hold `widest`. Set from the widest
// value expected rather than fitted to the rows: fitting takes a frame or
// two, in which the columns jump.
float ColumnWidth(const char* widest);

//-----------------------------------------------------------------------------
// [SECTION] Messages
//-----------------------------------------------------------------------------

// Red text wrapped at the window's edge, for messages whose length we do not
// control.
void WrappedRedText(const std::string& text);

// The same in `color`.
void WrappedColoredText(const std::string& text, const ImVec4& color);

// `text` on one line of the window's width that the user can select and
// copy (a read-only field, `id` its label), scrolled rather than wrapped: a
// path is never cut in the middle of a name.
void CopyableLine(const char* id, const std::string& text);

// How much taller than one line WrappedRedText draws `text` in `width`.
float ExtraWrappedHeight(const std::string& text, float width);

// A message the user may close: `text` in `color`, wrapped short of a small
// cross at the right end of its first line, the button `id` (a "##" label).
// Returns whether the cross was clicked.
bool ClosableMessage(const char* id, const std::string& text, const ImVec4& color);

// The height ClosableMessage draws `text` in, `width` wide, without the
// spacing below it.
float ClosableMessageHeight(const std::string& text, float width);

// Messages stacked above a list, `height` tall with their spacing: when they
// fit in `most` they are drawn as they are, else in a region `most` tall that
// scrolls, so that the list below keeps its room. Draw the messages after
// BeginMessages, then call EndMessages with what it returned.
bool BeginMessages(const char* id, float height, float most);
void EndMessages(bool scrolling);

//-----------------------------------------------------------------------------
// [SECTION] Tooltips and names too long for their place
//-----------------------------------------------------------------------------

// A tooltip holding `text`, wrapped so that it fits inside the window:
// Dear ImGui keeps a tooltip inside the window only when it is narrower.
void Tooltip(const std::string& text);

// `text` as it fits in `width` with the UI's font: whole when it fits, else
// cut after a whole character and ended by an ellipsis.
std::string FitWithEllipsis(const std::string& text, float width);

// Draws `text` as FitWithEllipsis fits it in `width`, and the whole of it in
// a tooltip while the pointer is on it, when it had to be shortened.
void TextFitted(const std::string& text, float width);

//-----------------------------------------------------------------------------
// [SECTION] Rows pinned to the bottom
//-----------------------------------------------------------------------------

// The height that the rows pinned to the bottom of the window are given:
// `rows` rows of a frame's height and `gaps` item spacings.
float PinnedRowsHeight(int rows, int gaps);

// A spacer that leaves `height` of the window's remaining content region below
// it, so that what follows sits at the bottom; when less than `height` is
// left, what follows is moved up over what is above it instead, so that it
// still ends at the bottom.
void PinToBottom(float height);

}  // namespace lithona
