/*
 * Passes Dear ImGui's item hooks on to one observer, which Observe sets together with the context
 * flag that turns reporting on.
 */
#include "imgui_item_hooks.h"

namespace imgui_hooks {
namespace {
ItemObserver* current = nullptr;
}

void Observe(ItemObserver* observer) {
  current = observer;
  // The flag belongs to the current context, so one must exist before this call, even to stop.
  ImGui::GetCurrentContext()->TestEngineHookItems = observer != nullptr;
}

}  // namespace imgui_hooks

void ImGuiTestEngineHook_ItemAdd(ImGuiContext*, ImGuiID id, const ImRect& bb, const ImGuiLastItemData*) {
  if (imgui_hooks::current) imgui_hooks::current->ItemAdded(id, bb);
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext*, ImGuiID id, const char* label, ImGuiItemStatusFlags) {
  if (imgui_hooks::current) imgui_hooks::current->ItemLabelled(id, label);
}

void ImGuiTestEngineHook_Log(ImGuiContext*, const char*, ...) {}

// Null tells ImGui's debug tools that no label is known.
const char* ImGuiTestEngine_FindItemDebugLabel(ImGuiContext*, ImGuiID) {
  return nullptr;
}
