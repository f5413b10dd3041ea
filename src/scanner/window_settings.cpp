// The settings file: its text, read and written.
#include "window_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

#include <SDL3/SDL.h>

#include "file_replacement.h"
#include "user_storage.h"

namespace lithona {

namespace {

// The next white-space separated word of `line`, taken off its front.
std::string_view NextWord(std::string_view& line) {
  const size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(start);
  const size_t end = std::min(line.find_first_of(" \t\r"), line.size());
  const std::string_view word = line.substr(0, end);
  line.remove_prefix(end);
  return word;
}

std::optional<int> Number(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
  return value;
}

// The words "list-sort" writes for the list's columns, in SortBy's order.
constexpr std::string_view kSortColumns[] = {"name", "per-rock", "seen", "spread"};

// Applies one line to `settings`; false when it is no setting.
bool ReadLine(std::string_view line, WindowSettings& settings) {
  const std::string_view key = NextWord(line);
  if (key.empty() || key.front() == '#') return true;
  if (key == "on-top") {
    const std::string_view value = NextWord(line);
    if (value != "yes" && value != "no") return false;
    settings.onTop = value == "yes";
  } else if (key == "position") {
    const std::optional<int> x = Number(NextWord(line));
    const std::optional<int> y = Number(NextWord(line));
    if (!x || !y) return false;
    settings.position = SDL_Point{*x, *y};
  } else if (key == "size") {
    const std::optional<int> w = Number(NextWord(line));
    const std::optional<int> h = Number(NextWord(line));
    if (!w || !h || *w <= 0 || *h <= 0) return false;
    settings.size = SDL_Point{*w, *h};
  } else if (key == "list-sort") {
    const std::string_view column = NextWord(line);
    const std::string_view direction = NextWord(line);
    const auto* found = std::find(std::begin(kSortColumns), std::end(kSortColumns), column);
    if (found == std::end(kSortColumns) || (direction != "ascending" && direction != "descending"))
      return false;
    settings.listSortBy = static_cast<MaterialList::SortBy>(found - std::begin(kSortColumns));
    settings.listDescending = direction == "descending";
  } else {
    return false;
  }
  return NextWord(line).empty();
}

}  // namespace

bool WindowSettings::operator==(const WindowSettings& other) const {
  const auto same = [](const std::optional<SDL_Point>& a, const std::optional<SDL_Point>& b) {
    return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y));
  };
  return onTop == other.onTop && same(position, other.position) && same(size, other.size) &&
         listSortBy == other.listSortBy && listDescending == other.listDescending;
}

std::string FormatWindowSettings(const WindowSettings& settings) {
  std::string text = "# Lithona's window, written when it closes.\n";
  text += std::string("on-top ") + (settings.onTop ? "yes" : "no") + "\n";
  if (settings.position)
    text += "position " + std::to_string(settings.position->x) + " " + std::to_string(settings.position->y) +
            "\n";
  if (settings.size)
    text += "size " + std::to_string(settings.size->x) + " " + std::to_string(settings.size->y) + "\n";
  text += "list-sort " + std::string(kSortColumns[static_cast<size_t>(settings.listSortBy)]) +
          (settings.listDescending ? " descending" : " ascending") + "\n";
  return text;
}

std::optional<WindowSettings> ParseWindowSettings(std::string_view text, std::string& problem) {
  WindowSettings settings;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!ReadLine(line, settings)) {
      problem = "line " + std::to_string(number) + " is no setting";
      return std::nullopt;
    }
  }
  return settings;
}

WindowSettings LoadWindowSettings() {
  const std::string path = UserStoragePath(kSettingsFileName);
  if (path.empty()) return {};
  // Read as the sample file is: a named pipe or a device in its place is
  // refused at once instead of holding up the start.
  std::string text;
  FileStamp stamp;
  if (!ReadFileWithStamp(path, text, stamp)) {
    SDL_Log("Ignoring %s: %s", kSettingsFileName, SDL_GetError());
    return {};
  }
  if (!stamp.exists) return {};  // none yet: the first run
  std::string problem;
  std::optional<WindowSettings> settings = ParseWindowSettings(text, problem);
  if (!settings) {
    SDL_Log("Ignoring %s: %s", kSettingsFileName, problem.c_str());
    return {};
  }
  return *settings;
}

bool SaveWindowSettings(const WindowSettings& settings) {
  const std::string path = UserStoragePath(kSettingsFileName);
  const std::string text = FormatWindowSettings(settings);
  // Replaced whole, as the sample file is: never half-written, and never
  // anything but a regular file (a named pipe would block the close).
  FileStamp written;
  if (path.empty() || !ReplaceFile(path, text, written)) {
    SDL_Log("Unable to write %s: %s", kSettingsFileName, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace lithona
