#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "ui/Form.h"
#include "ui/FormFile.h"

TEST(Probe, MainWindowFile) {
  std::ifstream in("/work/main/src/workspace/TFormPrincipal.form");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  ui::Form f("FormPrincipal");
  std::regex re("(On[A-Za-z]+) = ([A-Za-z0-9_]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    const std::string ev = (*it)[1], h = (*it)[2];
    if (ev == "OnKeyPress") f.bindKeyPress(h, [](ui::Control&, char32_t&) {});
    else if (ev == "OnKeyDown") f.bindKeyDown(h, [](ui::Control&, ui::Key&, ui::Shift) {});
    else if (ev == "OnMouseDown" || ev == "OnMouseUp") f.bindMouse(h, [](ui::Control&, ui::MouseButton, ui::Shift, int, int) {});
    else f.bindHandler(h, [](ui::Control&) {});
  }
  ui::loadForm(f, text, "TFormPrincipal.form");
  EXPECT_GT(f.controls().size(), 200u);
  auto seq = f.tabSequence();
  ui::Control* c = f.nextTabStop(nullptr);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name(), "eCodigo");
  for (int i = 0; i < 16; ++i) { std::cout << c->name() << " "; c = f.nextTabStop(c); }
  std::cout << "\n";
}
