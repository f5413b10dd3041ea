// What Lithona remembers of its window from one run to the next: where it
// was, how large, whether it stayed above other windows and how its list
// was sorted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <SDL3/SDL_rect.h>

#include "material_list.h"
#include "storage_location.h"

namespace lithona {

struct WindowSettings {
  // The window's top-left corner when it last closed; nothing before the
  // first close.
  std::optional<SDL_Point> position;
  // The pin on the title bar: kept above other windows. Off at first.
  bool onTop = false;
  // The window's size when it last closed, as it would be at a display
  // scale of 1 (the UI drawn at its own size), so that a display of another
  // scale keeps the room the user gave it; nothing before the first close.
  std::optional<SDL_Point> size = std::nullopt;
  // The materials list's order, as the user last chose it by a header.
  MaterialList::SortBy listSortBy = MaterialList::SortBy::kPerRock;
  bool listDescending = false;

  bool operator==(const WindowSettings& other) const;
};

// The text of the settings file: a comment, then one setting a line,
// "on-top yes" (or "no"), "position X Y", "size WIDTH HEIGHT" (both above
// 0) and "list-sort COLUMN DIRECTION" (name, per-rock, seen or spread;
// ascending or descending).
std::string FormatWindowSettings(const WindowSettings& settings);

// The settings `text` holds, or nothing, with `problem` saying why, when a
// line is neither blank, a comment ("#"), nor one FormatWindowSettings
// writes. Settings the text leaves out keep their defaults.
std::optional<WindowSettings> ParseWindowSettings(std::string_view text, std::string& problem);

// The settings of the last run, read from kSettingsFileName as the sample
// file is read (without blocking, regular files only); the defaults when
// there is no such file yet, or when it is damaged or no regular file (a
// named pipe), which is logged ("Ignoring settings.txt: ...") and left for
// the next save to replace.
WindowSettings LoadWindowSettings();

// Writes `settings` to kSettingsFileName, replacing it in one step
// (ReplaceFile). False, logged with the SDL error, when it cannot be written
// (a named pipe in its place is refused); the next run then opens with the
// defaults.
bool SaveWindowSettings(const WindowSettings& settings);

}  // namespace lithona
