// No figure the window prints reads "inf" or "nan": the idle statistics, the
// materials list, a material's view with its plot, and the result panel's
// error row and alternatives, over an empty store, one sample, and stores
// handed samples without rocks (or with a mean of 0) through the Database
// API directly, as no window would record them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "capture.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

using Sample = Database::Sample;

// Whether `text` holds "inf" or "nan" in any letter case.
bool PrintsNonFinite(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text.find("inf") != std::string::npos || text.find("nan") != std::string::npos;
}

class Figures : public ::testing::Test {
 protected:
  Figures() { ui.Frame(); }

  void ExpectFinite(const std::string& where) {
    SCOPED_TRACE(where);
    ui.Frame();
    EXPECT_FALSE(PrintsNonFinite(ui.Texts())) << ui.Texts();
  }

  CaptureStderr trace;
  CaptureSdlLog platformLog;
  UiHarness ui;
};

TEST_F(Figures, NoneReadsInfOrNan) {
  struct Case {
    const char* what;
    std::vector<Sample> samples;
  };
  const std::vector<Case> cases = {
      {"empty store", {}},
      {"one sample", {{1, 6100, 2, "Gold"}}},
      // The newest sample is the first of its material's list, drawn in the
      // middle of the plot's height.
      {"no rocks: an infinite mean", {{1, 9150, 0, "Copper"}, {2, 4200, 1, "Copper"}, {3, 6100, 2, "Gold"}}},
      {"no rocks and no scan: a NaN mean", {{1, 0, 0, "Copper"}, {2, 4200, 1, "Copper"}}},
      {"a mean of 0: an infinite spread", {{1, 1, 1, "Air"}, {2, -1, 1, "Air"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.scanner->database = Database();
    for (const Sample& sample : c.samples)
      ui.scanner->database.AddSample(sample);
    ui.scanner->scanValue = 0;
    ExpectFinite("idle panel and materials list");

    for (const auto& [name, profile] : ui.scanner->database.profiles) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(ui.ClickItem(name));
      ExpectFinite("material view");
      // The pointer on the newest sample's dot, at the right end of the plot
      // (the mean, where not finite, counts as 0) or its middle.
      const std::optional<ImRect> plot = ui.ItemRect("##plot");
      ASSERT_TRUE(plot);
      for (float x : {plot->Max.x - 0.4f * ImGui::GetTextLineHeight(), plot->GetCenter().x}) {
        ui.MoveMouse(ImVec2(x, plot->GetCenter().y));
        ExpectFinite("the plot's tooltip");
      }
      ASSERT_TRUE(ui.ClickItem("Back"));
      ui.Frame();  // the frame Back was clicked in ends at Back
    }

    for (const auto& [name, profile] : ui.scanner->database.profiles) {
      for (const int32_t quantity : {0, 1, 3}) {
        SCOPED_TRACE(name + " x" + std::to_string(quantity));
        ui.scanner->scanValue = 12600;
        ui.scanner->PredictType();
        ui.scanner->quantity = quantity;
        ui.scanner->material = name;
        ExpectFinite("result panel");
      }
    }
  }
}

}  // namespace
}  // namespace lithona::test
