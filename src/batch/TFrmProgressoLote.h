#pragma once
// The small window a batch run shows while it processes its rows: the row
// in progress (as in the main window's Label8) and "Parar". "Parar", Esc or
// closing the window asks for confirmation; once confirmed the run ends after the current row,
// keeping what it wrote, and shows the rows done.
#include <string>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace batch {

class TFrmProgressoLote : public ui::Form {
 public:
  TFrmProgressoLote();

  ui::Label* lblProgresso;
  ui::Button* btParar;

  // Asks "Deseja parar o cálculo em lote?..." (No is the default); Yes marks
  // the run to stop after the current row. Asking again once marked does
  // nothing.
  void AskStopped();
  bool stoppedAsked() const { return stoppedAsked_; }
  void ShowProgress(const std::string& texto);

  static constexpr const char* kQuestionText =
      "Deseja parar o cálculo em lote? O item atual termina, os itens já gravados ficam gravados.";

 private:
  bool stoppedAsked_ = false;
  bool asking_ = false;
};

}  // namespace batch
