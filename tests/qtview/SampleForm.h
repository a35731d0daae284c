#pragma once
// A small form built in code with one control of each common kind, and a
// log of the handlers that ran, in order.
#include <string>
#include <vector>

#include "ui/Form.h"

namespace qtview_test {

class SampleForm : public ui::Form {
 public:
  SampleForm();

  ui::Edit& eNome;
  ui::NumericEdit& eValor;
  ui::NumericEdit& eTotal;  // read-only, grey
  ui::DatePicker& eData;
  ui::ComboBox& eLojas;
  ui::CheckBox& chAtivo;
  ui::RadioButton& rbUm;
  ui::RadioButton& rbDois;
  ui::Button& btGravar;
  ui::Button& btFechar;
  ui::Label& lblStatus;
  ui::Container& pnRodape;
  ui::Label& lblRodape;

  std::vector<std::string> log;
};

}  // namespace qtview_test
