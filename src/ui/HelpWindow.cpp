#include "ui/HelpWindow.h"

#include "ui/FrontEnd.h"

namespace ui {

class HelpWindow::Rows : public GridSource {
 public:
  explicit Rows(const std::vector<HelpLine>& lines) : lines_(lines) {}
  int rowCount() const override { return static_cast<int>(lines_.size()); }
  int currentRow() const override { return current_; }
  void setCurrentRow(int row) override {
    if (row >= 0 && row < rowCount()) current_ = row;
  }
  std::string cellText(int row, const std::string& field) const override {
    if (row < 0 || row >= rowCount()) return "";
    const HelpLine& line = lines_[static_cast<std::size_t>(row)];
    if (field == "Tecla") return line.keys;
    if (field == "Funcao") return line.does;
    return "";
  }
  void setCellText(int, const std::string&, const std::string&) override {}

 private:
  const std::vector<HelpLine>& lines_;
  int current_ = 0;
};

HelpWindow::HelpWindow(const Form& window)
    : Form("FormAjuda"), lines_(helpLines(window)), rows_(std::make_unique<Rows>(lines_)) {
  setCaption(kCaption);
  setGeometry({0, 0, 600, 560});
  setColor(colors::White);
  setDialogBorder(true);
  setCentered(true);

  lblJanela = &add<Label>("lblJanela");
  lblJanela->setGeometry({8, 8, 584, 17});
  lblJanela->setBold(true);
  lblJanela->setCaption(window.caption().empty() ? std::string("Teclas desta janela")
                                                 : "Teclas da janela \"" + window.caption() + "\"");

  gTeclas = &add<DataGrid>("gTeclas");
  gTeclas->setGeometry({8, 30, 584, 484});
  gTeclas->setReadOnly(true);
  gTeclas->setTabOrder(0);
  gTeclas->setColumns({{.field = "Tecla", .title = "Tecla", .width = 110, .readOnly = true},
                       {.field = "Funcao", .title = "O que faz", .width = 440, .readOnly = true}});
  gTeclas->setSource(rows_.get());

  btFechar = &add<Button>("btFechar");
  btFechar->setGeometry({496, 524, 96, 25});
  btFechar->setCaption("&Fechar");
  btFechar->setModalResult(modal::Cancel);
  btFechar->setTabOrder(1);

  const auto close = [this](Key& key) {
    key = Key::None;
    setModalResult(modal::Cancel);
  };
  setShortcuts({{Key::F1, "Fecha a ajuda", close}, {Key::Escape, "Fecha a ajuda", close},
                {Key::Enter, "Fecha a ajuda", close}});
}

HelpWindow::~HelpWindow() { gTeclas->setSource(nullptr); }

void showHelp(const Form& window) {
  HelpWindow help(window);
  help.showModal();
}

}  // namespace ui
