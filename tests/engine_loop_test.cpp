#include <gtest/gtest.h>

#include "capture.h"
#include "ui_harness.h"

namespace lithona::test {
namespace {

TEST(Harness, SeesTitle) {
  UiHarness ui;
  ui.Frames(2);
  EXPECT_NE(ui.Texts().find("Lithona"), std::string::npos) << ui.Texts();
}

}  // namespace
}  // namespace lithona::test
