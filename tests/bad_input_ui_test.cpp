// What a user can put in that the scanner must not take wrongly: numbers at
// and past the 32-bit limits from every input, rock counts that make no
// sense, and material names with odd bytes, odd lengths and line breaks. Each
// gets a clear answer (a value held, or a refusal that says why) and nothing
// recorded is lost or split.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "capture.h"
#include "storage_location.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

class BadInput : public ::testing::Test {
 protected:
  BadInput() { ui.Frame(); }

  // Types `text` into the field `label` as a user does, one character a
  // frame, after a click that selects the field's whole text; `leave` (Enter,
  // or Tab where Enter would record the entry) leaves it.
  void TypeIntoField(const std::string& label, const std::string& text, SDL_Keycode leave = SDLK_RETURN) {
    ASSERT_TRUE(ui.ClickItem(label)) << label;
    for (const char c : text)
      ui.TypeText(std::string(1, c));
    ui.PressKey(leave);
  }
  // Ctrl down, V down and up, Ctrl up, as a keyboard sends them: the key
  // events carry the modifiers held at the time, and Dear ImGui takes them
  // from there, so the last event must say that Ctrl is up again.
  void PressCtrlV() {
    ui.KeyDown(SDLK_LCTRL, false, SDL_KMOD_LCTRL);
    ui.KeyDown(SDLK_V, false, SDL_KMOD_LCTRL);
    ui.Frame();
    ui.KeyUp(SDLK_V, SDL_KMOD_LCTRL);
    ui.KeyUp(SDLK_LCTRL, SDL_KMOD_NONE);
    ui.Frame();
  }
  // Puts a proposal on screen, as a prediction would.
  void Show(int32_t scan, int32_t quantity, const std::string& material) {
    ui.scanner->scanValue = scan;
    ui.scanner->quantity = quantity;
    ui.scanner->material = material;
    ui.Frame();
  }
  std::string StoredFile() const { return ui.storage.Read(kSampleFileName); }
  // The one recorded sample: in the store, as the file's only line, and as
  // the file loads back.
  std::optional<Database::Sample> OnlySample() {
    EXPECT_EQ(ui.scanner->database.samples.size(), 1u);
    if (ui.scanner->database.samples.size() != 1) return std::nullopt;
    const Database::Sample stored = ui.scanner->database.samples.begin()->second;
    const std::string file = StoredFile();
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1) << "one sample, one line";
    CaptureStderr quiet;
    const std::optional<Database> loaded = Database::FromUserStorage();
    EXPECT_TRUE(loaded && loaded->samples.size() == 1 && loaded->samples.begin()->second == stored)
        << "the file loads back the same sample";
    return stored;
  }

  UiHarness ui;
  CaptureStderr traces;
};

TEST_F(BadInput, ScanValuesAtAndPastThe32BitLimits) {
  enum Input { kKey, kKeypad, kField };
  struct Case {
    Input input;
    int32_t start;
    const char* entered;  // a digit, or the text typed into the field
    int32_t expected;
  };
  const Case cases[] = {
      {kKey, 214748364, "7", kInt32Max},
      {kKey, 214748364, "8", 214748364},
      {kKey, kInt32Max, "0", kInt32Max},
      {kKey, -214748365, "0", -214748365},
      {kKeypad, 214748364, "7", kInt32Max},
      {kKeypad, 214748364, "9", 214748364},
      {kKeypad, -214748365, "1", -214748365},
      // Typed, the digit that would leave the range is held back like a key:
      // the field read "%d" through sscanf, which wrapped 2147483648 to
      // -2147483648 and 99999999999 to 1215752191.
      {kField, 1234, "2147483647", kInt32Max},
      {kField, 1234, "2147483648", 214748364},
      {kField, 1234, "99999999999", 999999999},
      {kField, 1234, "-2147483648", kInt32Min},
      {kField, 1234, "-2147483649", -214748364},
      {kField, 1234, "-5", -5},
      {kField, 1234, "-", 1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input == kKey      ? "key "
                             : c.input == kKeypad ? "keypad "
                                                  : "field ") +
                 c.entered + " on " + std::to_string(c.start));
    ui.scanner->scanValue = c.start;
    ui.Frame();
    switch (c.input) {
      case kKey:
        ui.PressKey(SDLK_0 + (c.entered[0] - '0'));
        break;
      case kKeypad:
        ASSERT_TRUE(ui.ClickItem(c.entered));
        break;
      case kField:
        TypeIntoField("##value", c.entered);
        break;
    }
    EXPECT_EQ(ui.scanner->scanValue, c.expected);
    ui.Frame();  // the panels draw whatever the value
  }
}

TEST_F(BadInput, ScanValuePastTheLimitTypedAtOnceIsHeldBack) {
  // A paste or a fast burst arrives in one frame: nothing of it is taken.
  for (const char* text : {"2147483648", "4294967297", "99999999999999999999", "-2147483649"}) {
    SCOPED_TRACE(text);
    ui.scanner->scanValue = 1234;
    ui.Frame();
    ASSERT_TRUE(ui.ClickItem("##value"));
    ui.TypeText(text);
    EXPECT_EQ(ui.scanner->scanValue, 1234);
    ui.PressKey(SDLK_RETURN);
    EXPECT_EQ(ui.scanner->scanValue, 1234);
  }
}

TEST_F(BadInput, RockCountsTypedOrSteppedIntoTheQuantityField) {
  struct Case {
    const char* typed;  // nullptr: the +/- button instead
    const char* button;
    int32_t start;
    int32_t held;   // the quantity the field then holds
    bool recorded;  // whether Add records it
  };
  const Case cases[] = {
      {"0", nullptr, 3, 0, false},
      {"-3", nullptr, 3, -3, false},
      {"2147483647", nullptr, 3, kInt32Max, true},
      // Wrapped to 1 and -2147483648 before: a count nobody typed.
      {"4294967297", nullptr, 3, 429496729, true},
      {"2147483648", nullptr, 3, 214748364, true},
      {nullptr, "+", kInt32Max, kInt32Max, true},
      {nullptr, "-", kInt32Min, kInt32Min, false},
      {nullptr, "-", 1, 1, true},  // the - button stops at one rock
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? std::string("typed ") + c.typed : std::string("button ") + c.button);
    ui.scanner->database = Database();
    fs::remove(ui.storage.File(kSampleFileName));
    Show(9150, c.start, "Gold");
    if (c.typed) {
      TypeIntoField("##qty", c.typed, SDLK_TAB);
    } else {
      ASSERT_TRUE(ui.ClickItem(c.button));
    }
    EXPECT_EQ(ui.scanner->quantity, c.held);

    ASSERT_TRUE(ui.ClickItem("Add"));
    if (c.recorded) {
      const std::optional<Database::Sample> sample = OnlySample();
      ASSERT_TRUE(sample);
      EXPECT_EQ(sample->quantity, c.held);
      EXPECT_EQ(sample->scan, 9150);
    } else {
      EXPECT_TRUE(ui.scanner->database.samples.empty());
      EXPECT_EQ(ui.scanner->entry.refusal, "Enter a rock count of 1 or more.");
      EXPECT_EQ(ui.scanner->quantity, c.held) << "a refused entry is kept for correcting";
    }
  }
}

TEST_F(BadInput, MaterialNames) {
  const std::string longName = [] {
    std::string name;
    while (name.size() < 5000)
      name += "Quarz-\xc3\xa9\xe2\x9c\x93 ";
    return name + "end";
  }();
  struct Case {
    const char* what;
    std::string entered;
    bool pasted;           // through the clipboard and Ctrl+V, else typed
    std::string recorded;  // empty: refused
  };
  const std::vector<Case> cases = {
      {"spaces around", "  Rough Gold \t", false, "Rough Gold"},
      {"only spaces", "     ", false, ""},
      {"UTF-8", "\xc3\x89rz \xe2\x9c\x93", false, "\xc3\x89rz \xe2\x9c\x93"},
      {"thousands of bytes", longName, false, longName},
      // A single-line field turns a pasted "\n" into a space and drops "\r";
      // typed line breaks never reach it. No name can split a record.
      {"pasted line breaks", "Rough\r\nGold\n", true, "Rough Gold"},
      {"pasted, only a line break", "\r\n", true, ""},
      {"typed line break", "Go\nld\r", false, "Gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.scanner->database = Database();
    fs::remove(ui.storage.File(kSampleFileName));
    Show(9150, 3, "");
    ASSERT_TRUE(ui.ClickItem("##material"));
    if (c.pasted) {
      ASSERT_TRUE(SDL_SetClipboardText(c.entered.c_str())) << SDL_GetError();
      PressCtrlV();
    } else {
      ui.TypeText(c.entered);
    }
    ASSERT_TRUE(ui.ClickItem("Add"));
    ui.Frame();
    if (c.recorded.empty()) {
      EXPECT_TRUE(ui.scanner->database.samples.empty());
      EXPECT_EQ(ui.scanner->entry.refusal, "Enter the material's name.");
    } else {
      const std::optional<Database::Sample> sample = OnlySample();
      ASSERT_TRUE(sample);
      EXPECT_TRUE(sample->material == c.recorded)
          << sample->material.size() << " bytes recorded, " << c.recorded.size() << " expected";
    }
  }
}

}  // namespace
}  // namespace lithona::test
