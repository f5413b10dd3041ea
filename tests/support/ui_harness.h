// The headless program driven as a user does, for the UI tests.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <imgui_item_hooks.h>

#include "application.h"
#include "headless_program.h"

namespace lithona::test {

// The whole program without a screen (HeadlessProgram: the real Engine and
// scanner, their own user storage and working directory), driven as a user
// does. Input goes in as real SDL events carrying the window's ID; each
// helper runs the frames that a user's action takes.
class UiHarness : public HeadlessProgram, public imgui_hooks::ItemObserver {
 public:
  UiHarness();
  explicit UiHarness(Options options);
  ~UiHarness() override;

  // One pass of the loop: every pending event, then one frame, then whether
  // the loop would end there (Engine::Ending, which asks the application).
  void Frame();
  void Frames(int count);

  // From the next Frame on, the loop runs `app` instead of the scanner.
  template <Application App>
  void Drive(App& app) {
    loopPass_ = [this, &app] {
      engine->HandleEvents(app);
      engine->DrawFrame(app);
      ended_ = engine->Ending(app);
    };
  }
  // From the next Frame on, the loop runs a stand-in for the scanner that
  // ignores events and draws `contents` inside the UI window: one panel
  // alone.
  void DrawInstead(std::function<void()> contents);

  // Key press and release on separate frames.
  void PressKey(SDL_Keycode key, SDL_Keymod modifiers = SDL_KMOD_NONE);
  void KeyDown(SDL_Keycode key, bool repeat = false, SDL_Keymod modifiers = SDL_KMOD_NONE);
  void KeyUp(SDL_Keycode key, SDL_Keymod modifiers = SDL_KMOD_NONE);
  // The key event a keyboard sends to the program's window, not yet pushed.
  SDL_Event KeyEvent(SDL_Keycode key, bool down, bool repeat = false,
                     SDL_Keymod modifiers = SDL_KMOD_NONE) const;
  // Text typed into whatever field has the keyboard, then one frame.
  void TypeText(const std::string& text);
  // The file at `path` dropped onto the window, then two frames: the drop's
  // frame and the one that shows what it did.
  void DropFile(const std::string& path);
  // The window gets the keyboard focus back from another window, then two
  // frames: the one that handles it and the one that shows what it did.
  void GainFocus();
  // Pointer moves to `position` (one frame), button down (one frame), button
  // up (one frame): a button reports its click on the last of the three.
  void MoveMouse(ImVec2 position);
  void Click(ImVec2 position);
  // Clicks the centre of the item labelled `label` in the last frame; false
  // when no such item was drawn.
  bool ClickItem(const std::string& label);
  void PushQuit();
  // Whether the last frame ended the loop: a close or quit request the
  // application agreed to.
  bool Ended() const { return ended_; }

  // Where the item with this label, or this id, was laid out in the last
  // frame.
  std::optional<ImRect> ItemRect(const std::string& label) const;
  std::optional<ImRect> ItemRect(ImGuiID id) const;
  // The header of column `column` of the table `table` (its str_id) in the
  // program's UI window, as laid out in the last frame: Dear ImGui reports
  // no label for a table's headers.
  std::optional<ImRect> TableHeaderRect(const char* table, int column) const;
  // Adds `samples` to the scanner's store as a test's starting point (no
  // undo step, nothing saved), then runs one frame.
  void AddSamples(const std::vector<Database::Sample>& samples);
  // Whether `part` is in a text drawn in the last frame.
  bool Shows(const std::string& part) const { return texts_.find(part) != std::string::npos; }
  // Of the items with these labels, those drawn in the last frame, top to
  // bottom.
  std::vector<std::string> DrawnTopToBottom(const std::vector<std::string>& labels) const;
  // Every text drawn in the last frame, one per line.
  std::string Texts() const { return texts_; }
  // Whether the last frame drew a tooltip, wholly inside the window and
  // with all of its text.
  bool TooltipInsideWindow() const;
  // The rendered pixel at (x, y) of the last frame, as RGBA bytes.
  SDL_Color Pixel(int x, int y);
  // The rendered pixels of `area` in the last frame, row by row, as RGBA
  // bytes; empty when they cannot be read.
  std::vector<SDL_Color> Pixels(const SDL_Rect& area);

  void ItemAdded(ImGuiID id, const ImRect& box) override;
  void ItemLabelled(ImGuiID id, const char* label) override;

 private:
  // The least an Application is: events ignored, nothing that moves.
  struct StandIn {
    double elapsed = 0.0;
    float scale = 1.0f;
    std::function<void()> contents;

    void HandleEvent(const SDL_Event&) {}
    void RenderContents() { contents(); }
    float RenderTitleBar(float right) { return right; }
    double SecondsToNextChange() const { return std::numeric_limits<double>::infinity(); }
    bool AwaitsPumpedAnswer() const { return false; }
    void FinishStartUp() {}
    bool MayQuit() { return true; }
  };
  static_assert(Application<StandIn>);

  SDL_WindowID WindowID() const { return SDL_GetWindowID(engine->window); }

  // Replaces the pass over the scanner when set.
  std::function<void()> loopPass_;
  StandIn standIn_;

  std::map<ImGuiID, ImRect> boxes_;
  std::map<std::string, ImGuiID> labels_;
  std::map<ImGuiID, ImRect> lastBoxes_;
  std::map<std::string, ImGuiID> lastLabels_;
  std::string texts_;
  std::string pendingText_;
  bool ended_ = false;
};

}  // namespace lithona::test
