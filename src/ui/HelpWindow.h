#pragma once
// "Ajuda": the keys of the window F1 was pressed in, listed from its
// shortcut table and its Alt letters (ui/Shortcuts.h), over that window.
#include <memory>
#include <vector>

#include "ui/Form.h"

namespace ui {

class HelpWindow : public Form {
 public:
  // The lines are those of `window` as it shows now (ui::helpLines).
  explicit HelpWindow(const Form& window);
  ~HelpWindow() override;

  const std::vector<HelpLine>& lines() const { return lines_; }

  Label* lblJanela;
  DataGrid* gTeclas;
  Button* btFechar;

  static constexpr const char* kCaption = "Ajuda";

 private:
  class Rows;

  std::vector<HelpLine> lines_;
  std::unique_ptr<Rows> rows_;
};

// Shows "Ajuda" for the window, modally, and returns when it closes.
void showHelp(const Form& window);

}  // namespace ui
