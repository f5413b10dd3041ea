/*
 * Tests a numeric keypad and its text field by clicking and typing through the UI harness, and
 * checks the keypad's layout. The fixture has the harness draw the pad and appends what each drawn
 * frame returns to one list. A test empties that list, acts, and then counts the frames that
 * reported a change, so reports left over from earlier frames would spoil the count. One test runs
 * the whole scanner instead and reads the prediction from stderr.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "capture.h"
#include "input_pad.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

// The input pad alone, bound to a scan value of its own, recording what
// each frame's pad reported.
class InputPad : public ::testing::Test {
 protected:
  InputPad() {
    ui.DrawInstead([this] { reports.push_back(DrawInputPad(scanValue)); });
    ui.Frame();
  }
  int Changes() const {
    return static_cast<int>(
        std::count_if(reports.begin(), reports.end(), [](const PadInput& input) { return input.changed; }));
  }
  // Clicks a keypad button; true when the frame that took the click, and no
  // other, reported a change.
  bool ClickButton(const std::string& label) {
    reports.clear();
    EXPECT_TRUE(ui.ClickItem(label)) << label;
    // The count is checked first, so back() is never called on an empty list.
    return Changes() == 1 && reports.back().changed;
  }
  ImRect Box(const std::string& label) {
    const std::optional<ImRect> box = ui.ItemRect(label);
    EXPECT_TRUE(box) << label;
    // A missing item fails the test but yields an empty rectangle, so the remaining checks still
    // run.
    return box.value_or(ImRect());
  }

  UiHarness ui;
  int32_t scanValue = 0;
  std::vector<PadInput> reports;
};

TEST_F(InputPad, ClickedDigitsAppendAndEachClickIsOneChange) {
  for (const char* digit : {"9", "1", "5", "0"}) {
    EXPECT_TRUE(ClickButton(digit)) << digit;
    EXPECT_TRUE(reports.back().digitClicked) << digit;
  }
  EXPECT_EQ(scanValue, 9150);
}

// The scanner predicts on every change the pad reports; only 9150 reaches
// the predictor.
TEST(ScannerPad, ClickedDigitsRunThePrediction) {
  UiHarness ui;
  ui.Frame();
  CaptureStderr err;
  for (const char* digit : {"9", "1", "5", "0"})
    ASSERT_TRUE(ui.ClickItem(digit)) << digit;
  EXPECT_EQ(ui.scanner->scanValue, 9150);
  // The whole text is compared, so a line printed for 9, 91 or 915 would fail as well.
  EXPECT_EQ(err.Text(), "Likely 2x Unknown (error 0.2%)\n");
}

TEST_F(InputPad, ButtonsThatChangeNothingReportNothing) {
  struct Case {
    int32_t start;
    const char* button;
    int32_t expected;
    bool changed;
  };
  // A digit is appended as value * 10 + digit, also below zero: -3 and "4" give -30 + 4 = -26.
  // 214748364 and "7" give exactly the largest int32_t, one more would overflow.
  const Case cases[] = {
      {915, "0", 9150, true},
      {0, "0", 0, false},
      {0, "Clear", 0, false},
      {9150, "Clear", 0, true},
      {0, "7", 7, true},
      {-3, "4", -26, true},
      {214748364, "7", 2147483647, true},
      {214748364, "8", 214748364, false},  // past the 32-bit range: refused
  };
  for (const Case& c : cases) {
    scanValue = c.start;
    // Draws the pad with the new start value; the clear after it drops this frame's report from
    // the count.
    ui.Frame();
    reports.clear();
    ASSERT_TRUE(ui.ClickItem(c.button));
    EXPECT_EQ(scanValue, c.expected) << c.start << " " << c.button;
    EXPECT_EQ(Changes(), c.changed ? 1 : 0) << c.start << " " << c.button;
  }
}

TEST_F(InputPad, TypingIntoTheFieldCountsAsAChange) {
  ui.Click(Box("##value").GetCenter());
  ASSERT_TRUE(ImGui::GetIO().WantCaptureKeyboard);
  for (const char* digit : {"9", "1", "5", "0"}) {
    reports.clear();
    ui.TypeText(digit);
    EXPECT_EQ(Changes(), 1) << digit;
  }
  EXPECT_EQ(scanValue, 9150);
}

TEST_F(InputPad, KeypadFillsTheRowInEvenColumns) {
  const ImRect field = Box("##value");
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // "0" fills two columns, so it stands twice in its row and left and middle are the same
  // rectangle there.
  const char* rows[4][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", "0", "Clear"}};
  for (const auto& row : rows) {
    const ImRect left = Box(row[0]), middle = Box(row[1]), right = Box(row[2]);
    EXPECT_FLOAT_EQ(left.Min.x, field.Min.x) << row[0];
    EXPECT_NEAR(right.Max.x, field.Max.x, 0.5f) << row[2];
    EXPECT_FLOAT_EQ(left.Min.y, right.Min.y) << row[0];
    EXPECT_FLOAT_EQ(right.GetHeight(), 2 * ImGui::GetFrameHeight()) << row[2];
    // In the last row there is no gap between left and middle, and "0" is wider than "Clear".
    if (std::string(row[1]) != "0") {
      EXPECT_NEAR(middle.Min.x - left.Max.x, spacing, 0.01f) << row[1];
      EXPECT_NEAR(left.GetWidth(), middle.GetWidth(), 0.01f) << row[1];
      EXPECT_NEAR(middle.GetWidth(), right.GetWidth(), 0.01f) << row[1];
    }
  }
  // "0" ends where the middle column ends; "Clear" is the right column.
  for (const char* middle : {"8", "5", "2"})
    EXPECT_NEAR(Box("0").Max.x, Box(middle).Max.x, 0.01f) << middle;
  for (const char* right : {"9", "6", "3"}) {
    EXPECT_NEAR(Box("Clear").Min.x, Box(right).Min.x, 0.01f) << right;
    EXPECT_NEAR(Box("Clear").Max.x, Box(right).Max.x, 0.01f) << right;
  }
  // y grows downwards, so this puts the "0" row below the "1" row.
  EXPECT_GT(Box("0").Min.y, Box("1").Max.y);
}

}  // namespace
}  // namespace lithona::test
