#pragma once
// The "Histórico" window: the calculations of one product code at one store
// (CalculationHistory.h), newest first, in a read-only grid, and a chart of
// the cost and the 30-day price of the calculations whose values the store
// kept, oldest first. Created for each use from its form file
// TFormHistorico.form and shown modally; "Fechar" and Esc close it. It
// reads nothing and writes nothing itself: the caller hands it the rows.
#include <memory>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/Form.h"
#include "workspace/CalculationHistory.h"

namespace workspace {

class TFormHistorico : public ui::Form {
 public:
  TFormHistorico();
  ~TFormHistorico() override;

  ui::Label *lblProduto, *lblLoja, *lblAviso;
  ui::DataGrid* grCalculos;
  ui::LineChart* grCustoPreco;
  ui::Button* btFechar;

  // Shows `entries` (newest first) of the product named by `produto`
  // ("1234567 - OLEO 4T") at the store `loja`; `historyRefused` is why the
  // store's database has no price history ("" when it has).
  void show(const std::string& produto, const std::string& loja, std::vector<CalculationEntry> entries,
            const std::string& historyRefused = "");
  const std::vector<CalculationEntry>& entries() const;

 private:
  class Rows;
  std::unique_ptr<Rows> rows_;
};

// The price history (newest first) followed by the log's lines older than
// its oldest row: the calculations made before the history began.
std::vector<CalculationEntry> withOlderLog(std::vector<CalculationEntry> history, std::vector<CalculationEntry> log);

}  // namespace workspace
