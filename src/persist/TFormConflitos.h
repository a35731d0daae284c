#pragma once
// The dialog that lists, after the undo of a save, the values that changed
// since the save and were left as they are: for each, the table, the code,
// the column, the value now, the value the save wrote and the value before
// the save (every column that was not put back), and under them what was
// put back. Read only; "Fechar", Enter or Esc closes it.
#include <string>
#include <vector>

#include "persist/UndoRun.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace persist {

class TFormConflitos : public ui::Form {
 public:
  // `putBack`: the sentence that tells what was put back.
  TFormConflitos(std::vector<UndoConflict> conflitos, const std::string& putBack);
  ~TFormConflitos() override;

  ui::Label *lblExplicacao, *lblResto;
  ui::DataGrid* gdConflitos;
  ui::Button* btFechar;

 private:
  // The conflicts as the grid's rows.
  class Lines : public ui::GridSource {
   public:
    explicit Lines(const std::vector<UndoConflict>& c) : c_(c) {}
    int rowCount() const override { return static_cast<int>(c_.size()); }
    int currentRow() const override { return current_; }
    void setCurrentRow(int row) override { current_ = row; }
    std::string cellText(int row, const std::string& field) const override;
    void setCellText(int, const std::string&, const std::string&) override {}

   private:
    const std::vector<UndoConflict>& c_;
    int current_ = 0;
  };

  std::vector<UndoConflict> conflitos_;
  Lines lines_{conflitos_};
};

}  // namespace persist
