#pragma once

// Dear ImGui reports the bounding box and label of every item it lays out to
// these hooks while a hook is set. Only tests set one: they find widgets where
// the real layout put them instead of guessing pixel positions.
#include <imgui.h>
#include <imgui_internal.h>

namespace imgui_hooks {

struct ItemObserver {
  virtual ~ItemObserver() = default;
  virtual void ItemAdded(ImGuiID id, const ImRect& box) = 0;
  virtual void ItemLabelled(ImGuiID id, const char* label) = 0;
};

// Starts reporting to `observer` (nullptr stops) in the current UI context.
void Observe(ItemObserver* observer);

}  // namespace imgui_hooks
