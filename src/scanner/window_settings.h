// What Lithona remembers of its window from one run to the next: where it
// was and whether it stayed above other windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <SDL3/SDL_rect.h>

#include "material_list.h"

namespace lithona {

// The settings file, beside the sample file in the same per-user folder
// (UserStoragePath) but never in it: a friend's sample file carries no one
// else's window.
constexpr const char* kSettingsFileName = "settings.txt";

struct WindowSettings {
  // The window's top-left corner when it last closed; nothing before the
  // first close.
  std::optional<SDL_Point> position;
  // The pin on the title bar: kept above other windows. Off at first.
  bool onTop = false;
  // The materials list's order, as the user last chose it by a header.
  MaterialList::SortBy listSortBy = MaterialList::SortBy::kPerRock;
  bool listDescending = false;

  bool operator==(const WindowSettings& other) const;
};

// The text of the settings file: a comment, then one setting a line,
// "on-top yes" (or "no"), "position X Y" and "list-sort COLUMN DIRECTION"
// (name, per-rock, seen or spread; ascending or descending).
std::string FormatWindowSettings(const WindowSettings& settings);

// The settings `text` holds, or nothing, with `problem` saying why, when a
// line is neither blank, a comment ("#"), nor one FormatWindowSettings
// writes. Settings the text leaves out keep their defaults.
std::optional<WindowSettings> ParseWindowSettings(std::string_view text, std::string& problem);

// The settings of the last run, read from kSettingsFileName; the defaults
// when there is no such file yet, or when it is damaged, which is logged
// ("Ignoring settings.txt: ...") and left for the next save to replace.
WindowSettings LoadWindowSettings();

// Writes `settings` to kSettingsFileName. False, logged with the SDL error,
// when it cannot be written; the next run then opens with the defaults.
bool SaveWindowSettings(const WindowSettings& settings);

}  // namespace lithona
