/*
 * Drives the headless program by pushing SDL events and running frames, then answers questions
 * about what was drawn. During a frame the item hooks call ItemAdded and ItemLabelled, while Dear
 * ImGui's log gathers the visible texts. Frame then copies the results into the members that the
 * queries read, so those describe the last finished frame. Helpers that only push an event change
 * nothing until a frame runs.
 */
#include "ui_harness.h"

#include <algorithm>
#include <utility>

namespace lithona::test {

UiHarness::UiHarness() : UiHarness(Options{}) {}

UiHarness::UiHarness(Options options) : HeadlessProgram(options) {
  imgui_hooks::Observe(this);
}

UiHarness::~UiHarness() {
  // Must come before the maps are destroyed, since the hooks would otherwise call into a harness
  // that is partly gone.
  imgui_hooks::Observe(nullptr);
}

void UiHarness::DrawInstead(std::function<void()> contents) {
  standIn_.contents = std::move(contents);
  Drive(standIn_);
}

void UiHarness::Frame() {
  // A pass set by Drive handles its own events, for its own application; handling them here too
  // would feed them to the scanner.
  if (!loopPass_) engine->HandleEvents(*scanner);

  // Capture every text the frame draws through Dear ImGui's own text log.
  // Its public way in, LogToBuffer, must be called inside a window of a frame
  // already begun (it reads that window's tree depth), and it logs items that
  // are clipped away too. The frame begins inside Engine::DrawFrame, so the
  // fields that LogBegin sets are set here, before it: no window (the log
  // spans the whole frame) and clipping as the program has it, so the texts
  // are those a user can see.
  ImGuiContext& g = *ImGui::GetCurrentContext();
  g.LogEnabled = true;
  g.LogFlags = ImGuiLogFlags_OutputBuffer;
  g.LogWindow = nullptr;
  g.LogNextPrefix = g.LogNextSuffix = nullptr;
  g.LogDepthRef = 0;
  // No text can lie below this position, so the first one logged does not count as starting a new
  // line.
  g.LogLinePosY = FLT_MAX;
  g.LogLineFirstItem = true;
  g.LogBuffer.clear();
  boxes_.clear();
  labels_.clear();

  if (loopPass_) {
    loopPass_();
  } else {
    engine->DrawFrame(*scanner);
    ended_ = engine->Ending(*scanner);
  }
  // The events that pointed at this text have been handled by now.
  pendingText_.clear();

  texts_ = g.LogBuffer.c_str();
  g.LogBuffer.clear();
  g.LogEnabled = false;
  // Copies, so a query made while a frame is being drawn still sees the whole previous frame.
  lastBoxes_ = boxes_;
  lastLabels_ = labels_;
}

void UiHarness::Frames(int count) {
  for (int i = 0; i < count; ++i)
    Frame();
}

SDL_Event UiHarness::KeyEvent(SDL_Keycode key, bool down, bool repeat, SDL_Keymod modifiers) const {
  SDL_Event event{};
  event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  event.key.windowID = WindowID();
  event.key.key = key;
  // The null argument discards the modifiers that the layout would need for this key; the event
  // carries just those the caller passed.
  event.key.scancode = SDL_GetScancodeFromKey(key, nullptr);
  event.key.mod = modifiers;
  event.key.down = down;
  event.key.repeat = repeat;
  return event;
}

void UiHarness::KeyDown(SDL_Keycode key, bool repeat, SDL_Keymod modifiers) {
  SDL_Event event = KeyEvent(key, true, repeat, modifiers);
  SDL_PushEvent(&event);
}

void UiHarness::KeyUp(SDL_Keycode key, SDL_Keymod modifiers) {
  SDL_Event event = KeyEvent(key, false, false, modifiers);
  SDL_PushEvent(&event);
}

void UiHarness::PressKey(SDL_Keycode key, SDL_Keymod modifiers) {
  KeyDown(key, false, modifiers);
  Frame();
  KeyUp(key, modifiers);
  Frame();
}

void UiHarness::DropFile(const std::string& path) {
  // As for TypeText: the event points at this text.
  pendingText_ = path;
  SDL_Event event{};
  event.type = SDL_EVENT_DROP_FILE;
  event.drop.windowID = WindowID();
  event.drop.data = pendingText_.c_str();
  SDL_PushEvent(&event);
  // The first frame handles the drop and clears pendingText_, so the path is gone by the second.
  Frames(2);
}

void UiHarness::GainFocus() {
  SDL_Event event{};
  event.type = SDL_EVENT_WINDOW_FOCUS_GAINED;
  event.window.windowID = WindowID();
  SDL_PushEvent(&event);
  Frames(2);
}

void UiHarness::TypeText(const std::string& text) {
  // The event points at this text; it stays alive until the next frame has
  // handled the event.
  pendingText_ = text;
  SDL_Event event{};
  event.type = SDL_EVENT_TEXT_INPUT;
  event.text.windowID = WindowID();
  event.text.text = pendingText_.c_str();
  SDL_PushEvent(&event);
  Frame();
}

void UiHarness::MoveMouse(ImVec2 position) {
  SDL_Event event{};
  event.type = SDL_EVENT_MOUSE_MOTION;
  event.motion.windowID = WindowID();
  event.motion.x = position.x;
  event.motion.y = position.y;
  SDL_PushEvent(&event);
  Frame();
}

void UiHarness::Click(ImVec2 position) {
  // The pointer gets a frame of its own, so that the item is already hovered when the button goes
  // down.
  MoveMouse(position);
  for (bool down : {true, false}) {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    event.button.windowID = WindowID();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.down = down;
    event.button.clicks = 1;
    event.button.x = position.x;
    event.button.y = position.y;
    SDL_PushEvent(&event);
    Frame();
  }
}

bool UiHarness::ClickItem(const std::string& label) {
  // The place comes from the last frame, so an item that has moved since, or was not yet drawn,
  // needs a Frame first.
  const std::optional<ImRect> box = ItemRect(label);
  if (!box) return false;
  Click(box->GetCenter());
  return true;
}

// Runs no frame: Ended() reflects the request only after the next Frame.
void UiHarness::PushQuit() {
  SDL_Event event{};
  event.type = SDL_EVENT_QUIT;
  SDL_PushEvent(&event);
}

std::optional<ImRect> UiHarness::ItemRect(const std::string& label) const {
  const auto id = lastLabels_.find(label);
  if (id == lastLabels_.end()) return std::nullopt;
  return ItemRect(id->second);
}

std::optional<ImRect> UiHarness::ItemRect(ImGuiID id) const {
  const auto box = lastBoxes_.find(id);
  if (box == lastBoxes_.end()) return std::nullopt;
  return box->second;
}

void UiHarness::AddSamples(const std::vector<Database::Sample>& samples) {
  // Goes straight to the database, past the scanner's own handling of a new sample.
  for (const Database::Sample& sample : samples)
    scanner->database.AddSample(sample);
  Frame();
}

std::vector<std::string> UiHarness::DrawnTopToBottom(const std::vector<std::string>& labels) const {
  std::vector<std::pair<float, std::string>> drawn;
  for (const std::string& label : labels)
    if (const std::optional<ImRect> box = ItemRect(label)) drawn.emplace_back(box->Min.y, label);
  // Pairs sort by top edge first and by label when the edges are equal, so items on one row come
  // out in alphabetical order, not left to right.
  std::sort(drawn.begin(), drawn.end());
  std::vector<std::string> order;
  for (const auto& [y, label] : drawn)
    order.push_back(label);
  return order;
}

std::optional<ImRect> UiHarness::TableHeaderRect(const char* table, int column) const {
  ImGuiWindow* window = ImGui::FindWindowByName(engine->title.c_str());
  // The id is hashed from the window's own id and the name, so a table drawn inside a PushID is
  // not found.
  const ImGuiTable* found = window ? ImGui::TableFindByID(window->GetID(table)) : nullptr;
  if (!found || column < 0 || column >= found->ColumnsCount) return std::nullopt;
  const ImGuiTableColumn& header = found->Columns[column];
  // Takes the header to be the table's first row and one text line high: with a line height of 13
  // and a cell padding of 2 it spans 13 + 2 * 2 = 17 pixels from the top.
  const float top = found->OuterRect.Min.y;
  return ImRect(header.MinX, top, header.MaxX,
                top + ImGui::GetTextLineHeight() + 2 * ImGui::GetStyle().CellPadding.y);
}

bool UiHarness::TooltipInsideWindow() const {
  const ImRect window(0.0f, 0.0f, static_cast<float>(engine->width), static_cast<float>(engine->height));
  for (const ImGuiWindow* shown : ImGui::GetCurrentContext()->Windows) {
    // Dear ImGui keeps windows of earlier frames in this list; Active marks those the last frame
    // submitted. The first active tooltip decides the result.
    if (!(shown->Flags & ImGuiWindowFlags_Tooltip) || !shown->Active) continue;
    // Dear ImGui keeps a tooltip's box on the screen but cuts what does not
    // fit in it.
    const bool whole = shown->ContentSize.x + 2 * shown->WindowPadding.x <= shown->Size.x + 0.5f;
    return whole && window.Contains(ImRect(shown->Pos.x, shown->Pos.y, shown->Pos.x + shown->Size.x,
                                           shown->Pos.y + shown->Size.y));
  }
  return false;
}

SDL_Color UiHarness::Pixel(int x, int y) {
  const std::vector<SDL_Color> pixels = Pixels(SDL_Rect{x, y, 1, 1});
  // A failed read gives the same value as a fully transparent black pixel; Pixels tells the two
  // apart by its empty result.
  return pixels.empty() ? SDL_Color{0, 0, 0, 0} : pixels.front();
}

std::vector<SDL_Color> UiHarness::Pixels(const SDL_Rect& area) {
  std::vector<SDL_Color> pixels;
  SDL_Surface* shot = SDL_RenderReadPixels(engine->renderer, &area);
  if (!shot) return pixels;
  pixels.reserve(static_cast<size_t>(shot->w) * static_cast<size_t>(shot->h));
  // The loops follow the surface's size, not that of area, since SDL clips the area to the
  // viewport. SDL_ReadSurfacePixel converts from whatever format the surface has.
  for (int y = 0; y < shot->h; ++y) {
    for (int x = 0; x < shot->w; ++x) {
      SDL_Color color{0, 0, 0, 0};
      SDL_ReadSurfacePixel(shot, x, y, &color.r, &color.g, &color.b, &color.a);
      pixels.push_back(color);
    }
  }
  SDL_DestroySurface(shot);
  return pixels;
}

void UiHarness::ItemAdded(ImGuiID id, const ImRect& box) {
  // Items without an id all carry 0 and would overwrite one another.
  if (id != 0) boxes_[id] = box;
}

// When several items of a frame share a label, the last one wins, and ItemRect and ClickItem find
// that one.
void UiHarness::ItemLabelled(ImGuiID id, const char* label) {
  if (label) labels_[label] = id;
}

}  // namespace lithona::test
