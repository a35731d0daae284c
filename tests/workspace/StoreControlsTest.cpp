// The window's store controls, which its form file lists, follow the store
// registry: the store list, each store's footer radio button and the blocks
// of the general footer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/MainWindowSubsystems.h"
#include "stores/StoreRegistry.h"
#include "support/HeadlessWindow.h"
#include "workspace/TFormPrincipal.h"

namespace {

using StoreControls = testsupport::HeadlessWindow<>;

TEST_F(StoreControls, TheStoreListHoldsTheRegistrysCodesInItsOrder) {
  workspace::TFormPrincipal w(plugin::mainWindowSubsystems());
  std::vector<std::string> codes;
  for (const stores::Store& s : stores::kStores) codes.emplace_back(s.code);
  // Whole vectors are compared, so a code missing, extra or out of place on either side fails the
  // test.
  EXPECT_EQ(w.eLojas->items(), codes);
}

TEST_F(StoreControls, EveryStoreHasItsFooterRadioButtonWithItsCaption) {
  workspace::TFormPrincipal w(plugin::mainWindowSubsystems());
  for (const stores::Store& s : stores::kStores) {
    const ui::Control* radio = w.find(std::string(s.radio));
    // Stops the test at the first store without a control of that name, because the caption check
    // below dereferences the pointer.
    ASSERT_NE(radio, nullptr) << s.code;
    // The lookup gives a plain ui::Control, so the cast is what proves that the control is a radio
    // button.
    EXPECT_NE(dynamic_cast<const ui::RadioButton*>(radio), nullptr) << s.code;
    EXPECT_EQ(radio->caption(), s.caption) << s.code;
  }
}

TEST_F(StoreControls, TheGeneralFooterHasABlockPerStoreTopToBottomInTheRegistrysOrder) {
  workspace::TFormPrincipal w(plugin::mainWindowSubsystems());
  // Starting at -1 lets the first block sit at top 0. Each later top must be strictly greater: 0,
  // 40, 80 passes, while 0, 40, 40 fails at the third block.
  int above = -1;
  for (std::string_view code : stores::generalFooterStores()) {
    const ui::Control* block = w.find("gbBloco_" + std::string(code));
    ASSERT_NE(block, nullptr) << code;
    EXPECT_EQ(block->caption(), code);
    EXPECT_GT(block->geometry().top, above) << code;
    above = block->geometry().top;
  }
}

}  // namespace
